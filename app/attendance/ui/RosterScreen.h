#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;
class RosterWeekView;

// The roster page ("/hr/schedule"): the HR bar with "Phân ca" for users
// with "hr.operate", and below it the week's view. It holds the shown week,
// starting at the store's current week each time the page opens, and runs
// every dialog the roster opens so that results outlive a rebuilt grid.
class RosterScreen final : public QWidget
{
    Q_OBJECT
public:
    RosterScreen(ProviderContainer &container, std::function<void(const QString &)> replaceLocation,
                 QWidget *parent = nullptr);

    QDate weekStart() const { return m_week; }
    void showWeek(const QDate &weekStart);
    RosterWeekView *weekView() const;
    bool mayOperate() const;

    void openAssignShift();
    void openBulkAssign();
    void openShiftTemplates();

private:
    void rebuild();

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_replace;
    QDate m_week;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_body;
    QPointer<RosterWeekView> m_view;
};

}  // namespace quoven
