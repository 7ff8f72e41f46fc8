#pragma once

#include <QComboBox>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class FieldBox;
class FieldFrame;

// One entry of a select: the value and the text shown for it.
struct SelectItem
{
    QVariant value;
    QString label;
};

// The combo box drawn flat inside a FieldBox: the selected text (at most two
// lines, elided; or one, for a select in a row of one-line controls) and a
// chevron.
class FlatComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void setPlaceholder(const QString &placeholder);
    void setSingleLine(bool singleLine);
    bool singleLine() const { return m_singleLine; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_placeholder;
    bool m_singleLine = false;
};

// The app's dropdown select: a 44 px field box with the combo box inside,
// a label above and a note below. Without a change callback it is disabled
// and cannot be opened.
class AppComboBox : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QList<SelectItem> items;
        QVariant selected;
        std::function<void(const QVariant &)> onChanged;
        QString label;
        QString placeholder;
        std::optional<QString> noteText;
        bool expand = true;
        // The selected text on one line, cut with an ellipsis, never wrapped.
        bool singleLine = false;
    };

    explicit AppComboBox(Settings settings, QWidget *parent = nullptr);

    void setItems(const QList<SelectItem> &items, const QVariant &selected);
    void setSelected(const QVariant &value);
    QVariant selected() const;
    void setOnChanged(std::function<void(const QVariant &)> onChanged);

    FlatComboBox *comboBox() const { return m_combo; }
    FieldBox *box() const { return m_box; }
    FieldFrame *frame() const { return m_frame; }

private:
    void applyEnabled();

    Settings m_settings;
    FlatComboBox *m_combo;
    FieldBox *m_box;
    FieldFrame *m_frame;
    bool m_filling = false;
};

}  // namespace quoven
