#pragma once

#include "attendance/ui/RosterWeekBody.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;

namespace quoven {

class ProviderContainer;

// Everything of the roster page below the HR bar for one week: the toolbar
// ("Xếp hàng loạt" with "hr.operate", "Mẫu ca" for everyone, the week
// steps), the note while statuses or templates are missing, and the staff
// and the week's shifts each with its loading and failure faces over the
// grid. The page builds a new one for every week.
class RosterWeekView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int toolbarRowWidth = 680;

    struct Settings
    {
        QDate weekStart;
        std::function<void(const QDate &)> onWeekChange;
        std::function<void()> onBulkAssign;
        std::function<void()> onShiftTemplates;
        RosterDayActions dayActions;
    };

    RosterWeekView(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    // Whether the buttons share one row with the week steps.
    bool toolbarInOneRow() const { return m_oneRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildToolbar();
    void updateNote();
    void placeToolbar(int width);

    ProviderContainer &m_container;
    Settings m_settings;
    QBoxLayout *m_toolbar = nullptr;
    QLabel *m_note = nullptr;
    bool m_oneRow = true;
};

}  // namespace quoven
