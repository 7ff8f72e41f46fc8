#pragma once

#include "reports/StaffActivity.h"
#include "reports/ui/StaffActivityLogView.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Providers.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quoven {

class DateRangeBar;
class PageRefresh;
template<class T>
class AsyncValueView;

// The staff activity log at "/staff-activity": the report sections with the
// range (on the PC's today when the page opens), then the log of that range
// with its filters. The filters stay while the range changes and the log
// reloads; leaving the page drops them.
class StaffActivityPage final : public QWidget
{
    Q_OBJECT
public:
    // The shell's search text and page-search flag; without them the page
    // searches with its own field only.
    struct Settings
    {
        std::function<void(const QString &location)> replaceLocation;
        const StateProvider<QString> *searchText = nullptr;
        const StateProvider<bool> *pageSearchActive = nullptr;
    };

    StaffActivityPage(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~StaffActivityPage() override;

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    void setRange(const QString &from, const QString &to);
    // The loaded log now, or none while loading or failed.
    StaffActivityLogView *logView() const;
    DateRangeBar *rangeBar() const { return m_rangeBar; }
    PageRefresh *pageRefresh() const { return m_refresh; }
    const ActivityLogChoices &choices() const { return m_choices; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();
    void keepPageSearchOn();
    QWidget *buildLog(const StaffActivityLog &log, bool reloadFailed);

    ProviderContainer &m_container;
    Settings m_settings;
    AppLocalizations m_texts;
    QString m_from;
    QString m_to;
    ActivityLogChoices m_choices;
    QString m_sharedSearch;
    DateRangeBar *m_rangeBar = nullptr;
    PageRefresh *m_refresh = nullptr;
    AsyncValueView<StaffActivityLog> *m_view = nullptr;
    QPointer<StaffActivityLogView> m_log;
    QString m_logKey;  // the range m_log shows
    QString m_subscribedKey;
    Subscription m_sub;
};

}  // namespace quoven
