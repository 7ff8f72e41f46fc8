#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quoven {

class ProviderContainer;
class SecondaryButton;

// The "Bảng công" / "Timesheet" tab: the week bar over every staff member's
// worked shifts of one Monday-to-Sunday week, with the totals and the ways
// into the two review dialogs. Opens on the store's current week; every move
// is also written to attendanceWeekProvider. Lays out as a table from a
// window width of 900, a fixed name column beside sideways-scrolling days
// from 600, cards below.
class AttendanceWeekGrid final : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceWeekGrid(ProviderContainer &container, QWidget *parent = nullptr);

    QDate week() const { return m_week; }
    // The week bar's moves.
    void previousWeek();
    void nextWeek();
    void thisWeek();

private:
    void showWeek(const QDate &week);
    void rebuildBody();

    ProviderContainer &m_container;
    QDate m_week;
    QLabel *m_label = nullptr;
    QPointer<SecondaryButton> m_thisWeek;
    QVBoxLayout *m_body = nullptr;
};

}  // namespace quoven
