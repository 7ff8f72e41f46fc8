#pragma once

#include "orders/DiningTable.h"
#include "core/state/Providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace quoven {

class AsyncFaceView;
class ProviderContainer;

// The page at "/tables": the store's tables as a grid of tiles with their
// live state, adding one table or a numbered range, the remote-ordering QR
// card and printing the QR posters of all or chosen tables.
class TablesScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        const StateProvider<std::optional<QString>> *headerSubtitle = nullptr;
    };
    TablesScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~TablesScreen() override;

    bool selecting() const { return m_selecting; }
    QSet<QString> selectedIds() const { return m_selected; }
    bool printing() const { return m_printing; }
    // The layout band of a page width: 0 below 600, 1 below 900, 2 from 900.
    static int bandOf(int width);
    // The one-line header summary, none until both lists have a value.
    std::optional<QString> headerSummary() const;

    void openAddDialog();
    void openPrintDialog();
    void printTables(QList<DiningTable> tables);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildContent(const QList<DiningTable> &tables);
    QWidget *makeContent(const QList<DiningTable> &tables);
    QWidget *remoteCard();
    void rebuild();
    void toggle(const QString &id);
    void setSelecting(bool on);
    void scheduleHeaderSummary();
    static QCoro::Task<> printFlow(QPointer<TablesScreen> self, QList<DiningTable> tables);

    ProviderContainer &m_container;
    Settings m_settings;
    QScrollArea *m_scroll = nullptr;
    AsyncFaceView *m_view = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_remoteCard;
    bool m_entranceShown = false;
    QList<DiningTable> m_tables;
    bool m_selecting = false;
    QSet<QString> m_selected;
    bool m_printing = false;
    int m_band = -1;
    bool m_summaryScheduled = false;
};

}  // namespace quoven
