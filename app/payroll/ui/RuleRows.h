#pragma once

#include "core/texts/AppTexts.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;

namespace quoven {

class ElidedLabel;
class IconTextButton;

// A section title with its actions at the other end (wrapping when short).
class RuleSectionHeader final : public QWidget
{
    Q_OBJECT
public:
    RuleSectionHeader(const QString &title, const QList<QWidget *> &actions, QWidget *parent = nullptr);
};

// The amber line over a list whose last reload failed.
class StaleListNote final : public QWidget
{
    Q_OBJECT
public:
    explicit StaleListNote(const AppLocalizations &texts, QWidget *parent = nullptr);
};

// A subtitle of at most two lines, cut with an ellipsis at the end of the
// second.
class TwoLineLabel final : public QWidget
{
    Q_OBJECT
public:
    TwoLineLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // The lines drawn at the current width.
    QStringList shownLines() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    QFont m_font;
    QColor m_colour;
};

// One tier or rule: the title with its "Hệ thống" / "Tạm ngưng" chips, the
// subtitle, the signed amount, Edit, and Delete (its room kept empty when
// the row may not be deleted). One line from a 600 px window, else the
// amount and the buttons on a line of their own.
class RuleRowCard final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QString title;
        QString subtitle;
        QString amountText;
        QColor amountColour;
        bool active = true;
        bool system = false;
        std::function<void()> onEdit;
        // None: the row may not be deleted.
        std::function<QCoro::Task<>()> onDelete;
    };

    RuleRowCard(Settings settings, const AppLocalizations &texts, QWidget *parent = nullptr);

    bool isOneLine() const { return m_oneLine; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void arrange();

    Settings m_settings;
    AppLocalizations m_texts;
    QGridLayout *m_grid;
    QWidget *m_heading;
    QLabel *m_amount;
    IconTextButton *m_edit;
    QWidget *m_delete;
    bool m_oneLine = false;
    bool m_arranged = false;
};

// The question before a row is deleted: "Xoá" / "Delete" over the row's
// title, Cancel and a destructive Delete that runs `onDelete` once (a second
// tap while it runs does nothing), closes, and shows a failure's sentence.
void confirmDeleteRuleRow(QWidget *context, const AppLocalizations &texts, const QString &title,
                          std::function<QCoro::Task<>()> onDelete);

}  // namespace quoven
