#pragma once

#include "core/texts/AppTexts.h"
#include "ui/PressScaleButton.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;

namespace quoven {

class SearchField;
class DialogRoute;

struct MultiSelectOption
{
    QString id;
    QString name;  // shown and searched

    bool operator==(const MultiSelectOption &) const = default;
};

// One row of the list: a tick box and the option's name; a tap flips it.
class MultiSelectRow : public PressScaleButton
{
    Q_OBJECT
public:
    MultiSelectRow(MultiSelectOption option, QWidget *parent = nullptr);
    const MultiSelectOption &option() const { return m_option; }
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    QSize sizeHint() const override;
    std::optional<bool> accessibleChecked() const override { return m_ticked; }
    int accessibleRole() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MultiSelectOption m_option;
    bool m_ticked = false;
};

// The body of the multi-select dialog: a search box that narrows the list
// as it is typed (case and Vietnamese accents ignored) and the list of
// options to tick. The ticked set starts as the given ids; ticks hidden by
// the search stay in the set.
class MultiSelectDialog : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QString title;
        QList<MultiSelectOption> options;  // in display order
        QSet<QString> selectedIds;
        AppLocalizations texts = AppLocalizationsVi();
    };

    explicit MultiSelectDialog(Settings settings, QWidget *parent = nullptr);

    const QSet<QString> &tickedIds() const { return m_ticked; }
    // The folded, trimmed search text.
    const QString &query() const { return m_query; }
    // The options the list shows now, in order.
    QList<MultiSelectOption> shownOptions() const;
    bool showsNoData() const;

    SearchField *searchField() const { return m_search; }
    MultiSelectRow *rowFor(const QString &id) const { return m_rows.value(id); }
    QLabel *noDataLabel() const { return m_noData; }

    // Opens the dialog ("Áp dụng" closes it with the ticked ids as a
    // QStringList; "Huỷ" and Escape dismiss it) and returns its route.
    static DialogRoute *open(QWidget *context, Settings settings);
    // The dialog body inside an open route (null when it holds none).
    static MultiSelectDialog *of(const DialogRoute *route);

private:
    void setQuery(const QString &text);
    void toggle(const QString &id);
    void applyFilter();

    Settings m_settings;
    QSet<QString> m_ticked;
    QString m_query;
    QList<QString> m_foldedNames;
    SearchField *m_search;
    QScrollArea *m_scroll;
    QLabel *m_noData;
    QHash<QString, MultiSelectRow *> m_rows;
    QList<MultiSelectRow *> m_orderedRows;
};

// The ticked ids after "Áp dụng"; none after "Huỷ" or a dismissal. The
// caller replaces its own selection with the answer.
QCoro::Task<std::optional<QSet<QString>>> showMultiSelectDialog(QWidget *context, MultiSelectDialog::Settings settings);

}  // namespace quoven
