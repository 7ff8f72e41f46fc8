#pragma once

#include "ui/AppComboBox.h"

#include <QWidget>
#include <functional>

class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;

namespace quoven {

class FieldBox;

// The frame of a select: a label above (12 px, muted) and the box.
class SelectFieldFrame : public QWidget
{
    Q_OBJECT
public:
    SelectFieldFrame(QWidget *child, const QString &label, QWidget *parent = nullptr);
    QLabel *labelLabel() const { return m_label; }

private:
    QLabel *m_label;
};

// A select whose box is a type-to-search text box: typing filters the items
// by their labels with Vietnamese folding (no diacritics needed); leaving
// the box puts back the label of the chosen item.
class TypeAheadSelect : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QList<SelectItem> items;
        QVariant selected;
        std::function<void(const QVariant &)> onChanged;
        QString noMatchText;
        QString label;
        QString placeholder;
    };

    explicit TypeAheadSelect(Settings settings, QWidget *parent = nullptr);

    QVariant selected() const { return m_selected; }
    QLineEdit *lineEdit() const { return m_edit; }
    QCompleter *completer() const { return m_completer; }
    FieldBox *box() const { return m_box; }
    // The labels the suggestion list shows for a query (the no-match text
    // when none matches).
    QStringList suggestionsFor(const QString &query) const;
    void openSuggestions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString selectedLabel() const;
    void refill(const QString &query);
    void choose(const QVariant &value);
    void restoreLabel();
    void refreshPlaceholder();

    Settings m_settings;
    QVariant m_selected;
    QLineEdit *m_edit;
    QCompleter *m_completer;
    QStandardItemModel *m_model;
    FieldBox *m_box;
};

}  // namespace quoven
