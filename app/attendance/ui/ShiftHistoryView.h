#pragma once

#include "core/state/Providers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ChoicePill;
class DateRangeBar;
class ProviderContainer;
class SearchField;
class ShiftHistoryBody;

// The "Lịch sử ca" / "Shift history" tab: the worked shifts of every
// employee in a chosen range (62 days at most, starting at today), narrowed
// by name and to the shifts the system closed that still wait for a claim.
// From a window width of 600 the name search is the shell's shared box
// (`searchText`), below it a field of its own; a table from 600 (with an
// in–out column from 900), cards below. Writes nothing.
class ShiftHistoryView final : public QWidget
{
    Q_OBJECT
public:
    ShiftHistoryView(ProviderContainer &container, const StateProvider<QString> *searchText,
                     QWidget *parent = nullptr);

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    void setRange(const QString &from, const QString &to);
    bool autoClosedOnly() const { return m_autoClosedOnly; }
    void setAutoClosedOnly(bool on);
    // The folded search text in force now.
    QString searchText() const;
    // The data face of the range shown, none while it has no data.
    ShiftHistoryBody *body() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildList();
    void filterChanged();

    ProviderContainer &m_container;
    const StateProvider<QString> *m_sharedSearch;
    QString m_from;
    QString m_to;
    QString m_localSearch;   // trimmed and folded
    QString m_sharedFolded;  // the shell's text, trimmed and folded
    bool m_autoClosedOnly = false;
    bool m_wide = true;
    DateRangeBar *m_rangeBar = nullptr;
    ChoicePill *m_autoPill = nullptr;
    SearchField *m_field = nullptr;
    QVBoxLayout *m_list = nullptr;
    QPointer<ShiftHistoryBody> m_body;
};

}  // namespace quoven
