#pragma once

#include "core/state/Providers.h"
#include "support/MarketingEvent.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace quoven {

class ChoicePill;
class ProviderContainer;
class SearchField;

// The page at "/marketing/events": filter chips and the create button, on
// narrow windows its own search field, what customers see in the mini app,
// the events as a table or cards with their row actions, and the month
// calendar with its legend.
class MarketingEventsScreen final : public QWidget
{
    Q_OBJECT
public:
    // The shell's search text and page-search flag; without them the page
    // searches with its own field only.
    struct Settings
    {
        const StateProvider<QString> *searchText = nullptr;
        const StateProvider<bool> *pageSearchActive = nullptr;
    };
    MarketingEventsScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~MarketingEventsScreen() override;

    const QString &filter() const { return m_filter; }
    void setFilter(const QString &filter);
    bool isBusy() const { return m_busy; }
    QDate focusedMonth() const { return m_focusedMonth; }
    // The events the table lists now.
    QList<MarketingEvent> shownEvents() const;
    // Runs one row action at a time; a tap while one runs is dropped.
    void runEventAction(std::function<QCoro::Task<>()> action);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildContent(const QList<MarketingEvent> &events);
    QList<MarketingEvent> withSavedEvents(const QList<MarketingEvent> &listed) const;
    void scheduleSavedEvents();
    QWidget *makeContent();
    void scheduleRebuild();
    void rebuild();
    void rebuildTable();
    void rebuildLegend();
    void keepPageSearchOn();
    QString activeSearch() const;
    int availableWidth() const;
    void openUsageInfo();
    static QCoro::Task<> eventActionFlow(QPointer<MarketingEventsScreen> self, ProviderContainer *container,
                                         std::function<QCoro::Task<>()> action);

    ProviderContainer &m_container;
    Settings m_settings;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_tableHolder;
    QPointer<QWidget> m_legendHolder;
    QList<ChoicePill *> m_pills;
    // The list as loaded, and as shown: with the saved events' answers over it.
    QList<MarketingEvent> m_listed;
    QList<MarketingEvent> m_events;
    QString m_filter = QStringLiteral("ALL");
    QString m_localSearch;
    QString m_sharedSearch;
    QString m_localSearchText;
    QDate m_focusedMonth;
    bool m_busy = false;
    bool m_rebuildScheduled = false;
    bool m_savedScheduled = false;
    int m_builtWidth = -1;
    int m_tableWidth = 0;
    std::shared_ptr<int> m_bannerIndex = std::make_shared<int>(0);
};

}  // namespace quoven
