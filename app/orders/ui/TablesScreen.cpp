/*
 * Shows the list of dining tables as one scrolling page: counts and buttons, the remote-QR card, a
 * bar while selecting, and the grid of tiles. The provider's list reaches buildContent through the
 * async view; a change of selection, printing state or width band goes through rebuild, which
 * makes the content anew from the stored list. The remote-QR card alone is carried over from one
 * content to the next. Adding tables goes to the repository and comes back by invalidating the
 * provider. Requests and printing run detached, so their callbacks hold guarded pointers or a
 * token and check them before touching the screen or container.
 */
#include "orders/ui/TablesScreen.h"

#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "orders/QrPoster.h"
#include "orders/RemoteQr.h"
#include "orders/TablesRepository.h"
#include "orders/ui/RemoteQrCard.h"
#include "orders/ui/TableTile.h"
#include "core/errors/FriendlyError.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/PrintService.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/EntranceReveal.h"
#include "ui/FieldFrame.h"
#include "ui/HoverLiftCard.h"
#include "ui/InputFormatters.h"
#include "ui/MotionScopes.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"
#include "ui/PlainScroll.h"
#include "ui/Skeletons.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quoven {

namespace {

// Measures shared by the grid and its loading skeleton, so both use the same card height and gaps.
// maxTile is the width from which the number of columns is worked out, not the width a tile gets.
struct TablesGridMetrics
{
    int maxTile;
    int rowGap;
    int columnGap;
    int tileHeight;
};

// Height of one text line: with a factor, the pixel size times the factor, rounded up (26 px at
// 1.15 is 29.9, so 30); without one, the font's own line height.
int tablesFontLine(double px, int weight, std::optional<double> factor)
{
    const QFont font = appFont(px, weight);
    return factor ? int(std::ceil(px * *factor)) : QFontMetrics(font).height();
}

// The tile height is the sum of the text lines a tile can hold plus a fixed rest. The sizes and
// weights repeat those in TableTile's buildWide and buildCompact, so a font changed there has to
// be changed here too, or the text no longer fits the reckoned height. The two compact bands
// differ only in their gaps.
TablesGridMetrics tablesGridMetrics(int band)
{
    if (band == 2) {
        const int lines = tablesFontLine(30, 800, 1.1) + tablesFontLine(12.5, 400, std::nullopt)
            + 2 * tablesFontLine(13, 600, std::nullopt) + tablesFontLine(11.5, 400, std::nullopt);
        return {287, 16, 21, lines + 252};
    }
    const int lines = tablesFontLine(26, 800, 1.15) + tablesFontLine(12.5, 400, std::nullopt)
        + tablesFontLine(15, 800, std::nullopt);
    return {230, band == 1 ? 12 : 8, band == 1 ? 17 : 12, lines + 120};
}

// The tiles, laid out in equal columns for the page width it is given.
class TablesTileGrid final : public QWidget
{
public:
    TablesTileGrid(int pageWidth, int band)
        : m_pageWidth(pageWidth)
        , m_metrics(tablesGridMetrics(band))
    {
        setObjectName(QStringLiteral("tables-grid"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The grid becomes the tile's parent and so its owner. The order of the calls is the order of
    // the cells, row by row.
    void addTile(QWidget *tile)
    {
        tile->setParent(this);
        m_tiles.append(tile);
    }
    int tileCount() const { return int(m_tiles.size()); }
    int columns() const
    {
        // Rounds up, so tiles get narrower rather than wider than maxTile. A wide page of 1000 px
        // gives 1000 / (287 + 21) = 3.25, so 4 columns. The count comes from the page width handed
        // over at construction, not from the grid's own width, which lacks the page's paddings.
        return std::max(1, int(std::ceil(double(m_pageWidth) / (m_metrics.maxTile + m_metrics.columnGap))));
    }
    bool hasHeightForWidth() const override { return true; }
    // The width passed in plays no part, because the columns follow the page width. Nine tiles in
    // 4 columns make (9 + 3) / 4 = 3 rows: three tile heights, two gaps and one lift for the last
    // row's taller cells. An empty grid has no height.
    int heightForWidth(int) const override
    {
        const int rows = int((m_tiles.size() + columns() - 1) / columns());
        return rows == 0 ? 0 : rows * m_metrics.tileHeight + (rows - 1) * m_metrics.rowGap + HoverLiftCard::liftPx;
    }
    QSize sizeHint() const override { return QSize(m_pageWidth, heightForWidth(m_pageWidth)); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int cols = columns();
        const double tileWidth = (width() - (cols - 1) * m_metrics.columnGap) / double(cols);
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            const int col = int(i % cols);
            const int row = int(i / cols);
            // Both edges are rounded from their exact positions instead of rounding the width, so
            // errors do not add up along a row. In 936 px with 4 columns and gaps of 21, a tile is
            // 218.25 wide: the second runs from 239.25 to 457.5, drawn from 239 to 458, and the
            // fourth still ends at 936.
            const int x = int(std::round(col * (tileWidth + m_metrics.columnGap)));
            const int right = int(std::round(col * (tileWidth + m_metrics.columnGap) + tileWidth));
            // Each cell is a lift taller than its tile: a hovered tile rises
            // into that room instead of being cut at the cell's top.
            m_tiles.at(i)->setGeometry(x, row * (m_metrics.tileHeight + m_metrics.rowGap), right - x,
                                       m_metrics.tileHeight + HoverLiftCard::liftPx);
            // Giving a widget a new parent hides it, so a tile becomes visible here, once it has
            // its place.
            m_tiles.at(i)->show();
        }
    }

private:
    int m_pageWidth;
    TablesGridMetrics m_metrics;
    QList<QWidget *> m_tiles;
};

// A round 40 px icon button (44 px target) with a painted print or add mark.
class TablesRoundButton final : public PressScaleButton
{
public:
    TablesRoundButton(bool printMark, bool filled, std::function<void()> onPressed)
        : m_print(printMark)
        , m_filled(filled)
    {
        setFixedSize(44, 44);
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF body(2, 2, 40, 40);
        // The opacity holds for all that is painted after it, so disc and mark fade together when
        // the button is disabled.
        p.setOpacity(isEnabled() ? 1.0 : 0.45);
        if (m_filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(brandGradient(body));
        } else {
            p.setPen(QPen(palette::border, 1.5));
            p.setBrush(palette::white);
        }
        p.drawEllipse(body);
        const QColor ink = m_filled ? palette::white : palette::ink;
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF c = body.center();
        // The print mark is built from three outlines around the centre: paper above, the body,
        // and the sheet coming out over its lower edge. The other mark is a plus with arms of 7
        // px.
        if (m_print) {
            p.drawRect(QRectF(c.x() - 5, c.y() - 9, 10, 5));
            p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 4, 18, 9), 2, 2);
            p.drawRect(QRectF(c.x() - 5, c.y() + 2, 10, 7));
        } else {
            p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
            p.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 7));
        }
    }

private:
    bool m_print;
    bool m_filled;
};

// Invalidates both sources of the page and finishes at once, without waiting for the new values.
// The co_return is what makes this a coroutine, as nothing in it is awaited.
QCoro::Task<> tablesScreenRefresh(ProviderContainer *container)
{
    container->invalidate(diningTablesProvider);
    container->invalidate(remoteOrderingQrProvider);
    co_return;
}

// Decodes the literals as UTF-8, which the Vietnamese letters need.
QString tablesPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Gives no value for empty text, for anything but a number and for a number too large for an int;
// blanks around it are allowed, so " 7 " is 7.
std::optional<int> tablesParseInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

TablesScreen::TablesScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("tables-screen"));
    const AppLocalizations texts = appTextsOf(container);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("tables-scroll"));
    // The whole page scrolls as one list, on under a floating header.
    followPageTopInset(m_scroll);

    AsyncViewSettings viewSettings;
    viewSettings.fallbackErrorText = tablesPick(texts, "Đã có lỗi xảy ra", "Something went wrong");
    // The exception is ignored on purpose of the callback's contract here: whatever went wrong,
    // the user reads the same general sentence.
    viewSettings.errorText = [texts](const std::exception_ptr &) -> std::optional<QString> {
        return tablesPick(texts, "Đã có lỗi xảy ra", "Something went wrong");
    };
    ProviderContainer *c = &m_container;
    viewSettings.onRetry = [c] { c->invalidate(diningTablesProvider); };
    // The callbacks below belong to the view and the watch, so they reach the screen through a
    // guarded pointer and check it first.
    const QPointer<TablesScreen> self(this);
    // The skeleton takes its measures from the band of the current width, so the cards that
    // replace it have the same height and gaps. Without a screen it falls back to the narrowest
    // band.
    viewSettings.loadingPlaceholder = [self]() -> QWidget * {
        const int band = self ? bandOf(self->width()) : 0;
        const TablesGridMetrics m = tablesGridMetrics(band);
        SkeletonCardGrid::Settings s;
        s.maxCardWidth = m.maxTile;
        s.cardHeight = m.tileHeight;
        s.cardCount = 8;
        s.mainSpacing = m.rowGap;
        s.crossSpacing = m.columnGap;
        s.imageBlock = false;
        return new SkeletonCardGrid(s);
    };
    auto *view = asyncValueView<QList<DiningTable>>(
        container.read(diningTablesProvider),
        [self](const QList<DiningTable> &tables, bool) -> QWidget * {
            // The builder has to return a widget, so it hands out an empty one when the screen is
            // gone.
            return self ? self->buildContent(tables) : new QWidget;
        },
        loadViewSettings(texts, viewSettings));
    view->setObjectName(QStringLiteral("tables-view"));
    m_view = view;
    bindAsyncValue(view, container, diningTablesProvider);
    // A change of the remote QR touches only the summary in the header from here; the table
    // content is not rebuilt for it.
    watch(this, container, remoteOrderingQrProvider,
          [self](const AsyncValue<std::optional<RemoteOrderingQr>> &) {
              if (self)
                  self->scheduleHeaderSummary();
          });
    // The page shows through the scroll area onto the shell's background,
    // as the menu's lists do.
    setUpPlainVerticalScroll(m_scroll, view, QStringLiteral("tables-scroll"));

    auto *refresh = new PageRefresh(container, [c]() { return tablesScreenRefresh(c); }, m_scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(refresh);
}

TablesScreen::~TablesScreen()
{
    // The header forgets the page's summary once the page is gone; nothing
    // here may fail the page's departure.
    ProviderContainer *c = &m_container;
    // The timer fires after this object is gone, so all it needs is copied out of the members
    // first and qApp serves as its context; with the screen as context the timer would be dropped
    // along with it. The token tells whether the container behind the raw pointer still exists.
    const std::weak_ptr<bool> alive = m_container.aliveToken();
    const StateProvider<std::optional<QString>> *subtitle = m_settings.headerSubtitle;
    QTimer::singleShot(0, qApp, [c, alive, subtitle] {
        if (alive.expired() || !subtitle)
            return;
        // An exception must not leave a timer callback and run into the event loop, so a failed
        // reset is dropped.
        try {
            c->notifier(*subtitle).set(std::nullopt);
        } catch (...) {
        }
    });
}

// Band 2 starts at 900 px and is the only one with wide cards, band 1 covers 600 to 899, band 0
// the rest. Paddings, gaps and the tile's layout all follow from it.
int TablesScreen::bandOf(int width)
{
    return width >= 900 ? 2 : width >= 600 ? 1 : 0;
}

// There is no summary until both providers have a value. Twelve tables with ordering enabled read
// "12 tables · Ordering QR on".
std::optional<QString> TablesScreen::headerSummary() const
{
    const AsyncValue<QList<DiningTable>> tables = m_container.read(diningTablesProvider);
    const AsyncValue<std::optional<RemoteOrderingQr>> remote = m_container.read(remoteOrderingQrProvider);
    if (!tables.value || !remote.value)
        return std::nullopt;
    const AppLocalizations texts = appTextsOf(m_container);
    // Two optionals are nested here: the outer one, checked above, says whether the value has
    // loaded, the inner one whether there is a remote QR at all. Loaded but absent counts as off.
    const bool on = *remote.value && (*remote.value)->enabled;
    const QString n = QString::number(tables.value->size());
    return on ? n + tablesPick(texts, " bàn · QR đặt món đang bật", " tables · Ordering QR on")
              : n + tablesPick(texts, " bàn · QR đặt món đang tắt", " tables · Ordering QR off");
}

// Several requests in one turn of the event loop become a single update, as the flag lets only the
// first one set a timer. Without a subtitle provider there is nothing to update.
void TablesScreen::scheduleHeaderSummary()
{
    if (m_summaryScheduled || !m_settings.headerSubtitle)
        return;
    m_summaryScheduled = true;
    const QPointer<TablesScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Cleared before the summary is written, so a request that arises from the write can
        // schedule another update.
        self->m_summaryScheduled = false;
        const std::optional<QString> summary = self->headerSummary();
        auto &holder = self->m_container.notifier(*self->m_settings.headerSubtitle);
        // An unchanged summary is not written again.
        if (holder.state() != summary)
            holder.set(summary);
    });
}

// Only crossing a band limit rebuilds the content; within a band the existing widgets are just
// laid out anew. Before the first list has arrived there is no content, and the band is merely
// recorded.
void TablesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int band = bandOf(width());
    if (band != m_band && m_content) {
        m_band = band;
        rebuild();
    }
    m_band = band;
}

// Replaces what is inside the holder and leaves the holder and its entrance wrapper in place, so
// the view need not be told. Does nothing before the first buildContent.
void TablesScreen::rebuild()
{
    if (!m_content)
        return;
    QLayout *layout = m_content->layout();
    // The remote-QR card outlives the content it sits in: a request it runs
    // keeps its busy lock and shows its outcome across rebuilds.
    if (m_remoteCard)
        m_remoteCard->setParent(this);
    // Comes after the card was moved to the screen, since the card would otherwise be cleared away
    // with the old content.
    clearLayoutWidgets(layout);
    layout->addWidget(makeContent(m_tables));
}

// Makes the card at first use and returns the same one afterwards; makeContent puts it into the
// new layout, which also moves it out of the old one.
QWidget *TablesScreen::remoteCard()
{
    if (!m_remoteCard)
        m_remoteCard = new RemoteQrCard(m_container);
    return m_remoteCard;
}

// Runs when the view has a list to show. It keeps the list, because rebuild, select-all and
// printing work from m_tables, and makes a new holder that later rebuilds refill. The header
// summary counts the tables, so it is asked for again here.
QWidget *TablesScreen::buildContent(const QList<DiningTable> &tables)
{
    m_tables = tables;
    scheduleHeaderSummary();
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(makeContent(tables));
    m_content = holder;
    // The tiles enter once per visit: a reload that brings a changed list
    // shows it at once.
    auto *reveal = new EntranceReveal(holder);
    // Must be tested before the flag is set below, or the first list would skip its entrance too.
    if (m_entranceShown)
        setSkipEntranceScope(reveal);
    m_entranceShown = true;
    return reveal;
}

QWidget *TablesScreen::makeContent(const QList<DiningTable> &tables)
{
    const AppLocalizations texts = appTextsOf(m_container);
    // A page narrower than 320 px is reckoned as 320, which also covers a screen that has no real
    // width yet.
    const int pageWidth = std::max(width(), 320);
    const int band = bandOf(pageWidth);
    const bool wide = band == 2;
    const int padding = wide ? 32 : band == 1 ? 24 : 16;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("tables-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(padding, wide ? 24 : 16, padding, 24);
    column->setSpacing(0);
    const QPointer<TablesScreen> self(this);

    // Header row.
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    if (!tables.isEmpty()) {
        // Free tables are the remainder, so the two chips add up to the list: 5 of 12 in use shows
        // 5 and 7.
        int inUse = 0;
        for (const DiningTable &t : tables)
            inUse += t.hasActiveSession ? 1 : 0;
        auto *used = new StatusChip(QString::number(inUse) + tablesPick(texts, " đang dùng", " in use"), ChipTone::primary);
        used->setObjectName(QStringLiteral("tables-in-use-chip"));
        auto *free = new StatusChip(QString::number(tables.size() - inUse) + tablesPick(texts, " trống", " free"),
                                    ChipTone::neutral);
        free->setObjectName(QStringLiteral("tables-free-chip"));
        header->addWidget(used);
        header->addSpacing(8);
        header->addWidget(free);
    }
    // Outside the condition above, so the buttons keep to the right when an empty list shows no
    // chips.
    header->addStretch(1);
    header->addSpacing(12);
    auto *print = new TablesRoundButton(true, false, [self] {
        if (self)
            self->openPrintDialog();
    });
    print->setObjectName(QStringLiteral("tables-print-button"));
    print->setToolTip(tablesPick(texts, "In mã QR", "Print QR"));
    // The state is read once, here: the flag has to be set or cleared before a rebuild for the
    // button to follow it.
    print->setEnabled(!tables.isEmpty() && !m_printing);
    header->addWidget(print);
    header->addSpacing(8);
    if (wide) {
        auto *add = new PrimaryButton(tablesPick(texts, "Thêm bàn", "Add table"), [self] {
            if (self)
                self->openAddDialog();
        });
        add->setObjectName(QStringLiteral("tables-add-button"));
        add->setIcon(AppIcon::plus);
        header->addWidget(add);
    } else {
        auto *add = new TablesRoundButton(false, true, [self] {
            if (self)
                self->openAddDialog();
        });
        add->setObjectName(QStringLiteral("tables-add-button"));
        add->setToolTip(tablesPick(texts, "Thêm bàn", "Add table"));
        header->addWidget(add);
    }
    column->addLayout(header);
    column->addSpacing(wide ? 16 : 12);
    column->addWidget(remoteCard());
    // rebuild parks the card on the screen, and that change of parent hides it, so it has to be
    // shown again in its new place.
    m_remoteCard->show();
    column->addSpacing(wide ? 20 : 16);

    if (m_selecting) {
        const QString printLabel = tablesPick(texts, "In (", "Print (") + QString::number(m_selected.size()) + u')';
        auto *bar = new QHBoxLayout;
        bar->setSpacing(8);
        QLabel *label = plainLabel(printLabel, 14, 700, palette::ink);
        label->setObjectName(QStringLiteral("tables-selection-label"));
        bar->addWidget(label);
        bar->addStretch(1);
        // Captured as it is now, which is enough because a change of the selection rebuilds this
        // bar. With all chosen the button clears the selection, otherwise it clears it and then
        // adds the whole list.
        const bool all = m_selected.size() == tables.size();
        auto *allButton = new SecondaryButton(all ? tablesPick(texts, "Bỏ chọn tất cả", "Deselect all")
                                                  : tablesPick(texts, "Chọn tất cả", "Select all"),
                                              [self, all] {
                                                  if (!self)
                                                      return;
                                                  self->m_selected.clear();
                                                  if (!all) {
                                                      for (const DiningTable &t : self->m_tables)
                                                          self->m_selected.insert(t.id);
                                                  }
                                                  self->rebuild();
                                              });
        allButton->setObjectName(QStringLiteral("tables-select-all"));
        bar->addWidget(allButton);
        auto *cancel = new SecondaryButton(tablesPick(texts, "Huỷ", "Cancel"), [self] {
            if (self)
                self->setSelecting(false);
        });
        cancel->setObjectName(QStringLiteral("tables-selection-cancel"));
        bar->addWidget(cancel);
        auto *printChosen = new AccentButton(printLabel, [self] {
            if (!self || self->m_printing)
                return;
            // Goes through the list rather than the set of ids, so the posters come in the order
            // of the tables on screen and an id no longer in the list is left out.
            QList<DiningTable> chosen;
            for (const DiningTable &t : self->m_tables)
                if (self->m_selected.contains(t.id))
                    chosen.append(t);
            self->printTables(chosen);
        });
        printChosen->setObjectName(QStringLiteral("tables-selection-print"));
        printChosen->setIcon(AppIcon::print);
        printChosen->setEnabled(!m_printing && !m_selected.isEmpty());
        printChosen->setWorking(m_printing);
        bar->addWidget(printChosen);
        column->addLayout(bar);
        column->addSpacing(8);
    }

    if (tables.isEmpty()) {
        column->addSpacing(40);
        QLabel *empty = plainLabel(tablesPick(texts, "Chưa có bàn nào", "No tables yet"), 14, 400, palette::muted);
        empty->setObjectName(QStringLiteral("tables-empty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
    } else {
        auto *grid = new TablesTileGrid(pageWidth, band);
        for (const DiningTable &t : tables) {
            TableTile::Settings s;
            s.table = t;
            s.selecting = m_selecting;
            s.selected = m_selected.contains(t.id);
            const QString id = t.id;
            // Holds the table's id, not the tile, because the tile is replaced when the toggle
            // rebuilds the content.
            s.onToggle = [self, id] {
                if (self)
                    self->toggle(id);
            };
            // Wide cards only from band 2 on; the QR mark of a free tile is asked for in the
            // middle band alone, not on the narrowest tiles.
            s.compact = band < 2;
            s.qrIcon = band == 1;
            // Read before the tile is added, so the first one gets index 0 in the staggered
            // entrance.
            const int index = grid->tileCount();
            // The lift outside the entrance: its shadow is drawn in the grid,
            // past the tile's own box.
            grid->addTile(new HoverLiftCard(new StaggeredEntrance(index, new TableTile(m_container, s)), 16));
        }
        column->addWidget(grid);
    }
    column->addStretch(1);
    return content;
}

// The rebuild brings the checkbox, the counts in the bar and its buttons in line with the new
// selection.
void TablesScreen::toggle(const QString &id)
{
    if (m_selected.contains(id))
        m_selected.remove(id);
    else
        m_selected.insert(id);
    rebuild();
}

// Leaving the mode forgets the selection, so the next one starts empty. It rebuilds by itself;
// callers need not.
void TablesScreen::setSelecting(bool on)
{
    m_selecting = on;
    if (!on)
        m_selected.clear();
    rebuild();
}

// Offers two ways to add tables, one by its number or a whole range, with a request of its own for
// each. The dialog's callbacks hold the container instead of the screen, so they do not depend on
// the screen's lifetime. New tables are not added to the list here: they appear when the provider
// loads again.
void TablesScreen::openAddDialog()
{
    ProviderContainer *c = &m_container;
    openAppDialog(this, [c](DialogRoute &route) -> QWidget * {
        const AppLocalizations texts = appTextsOf(*c);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        AppTextField::Settings numberSettings;
        numberSettings.label = tablesPick(texts, "Số bàn", "Table number");
        numberSettings.key = QStringLiteral("add-table-number");
        numberSettings.container = c;
        auto *number = new AppTextField(numberSettings);
        column->addWidget(number);
        auto *addOne = new AccentButton(tablesPick(texts, "Thêm bàn", "Add table"));
        addOne->setObjectName(QStringLiteral("add-table-submit"));
        // Set after construction because the handler needs the button itself, which
        // runDialogAction works with. Blank text sends nothing.
        addOne->setOnPressed([c, texts, number, addOne] {
            const QString text = number->text().trimmed();
            if (text.isEmpty())
                return;
            // Repository and store are read at the press, not when the dialog opens, and are then
            // held by value, so the request keeps them until it ends.
            const std::shared_ptr<TablesRepository> repository = c->read(tablesRepositoryProvider);
            const QString storeId = c->read(currentStoreIdProvider);
            DialogActionOptions options;
            // The container may be gone when a request still out ends (shut-down).
            options.onFinally = [c, alive = c->aliveToken()] {
                if (!alive.expired())
                    c->invalidate(diningTablesProvider);
            };
            runDetached(
                [addOne, texts, repository, storeId, text, options]() {
                    return runDialogAction(addOne, texts,
                                           [repository, storeId, text]() { return repository->addTable(storeId, text); },
                                           options);
                },
                QStringLiteral("[orders] add table"));
        });
        column->addWidget(addOne);
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #E4ECEA;"));
        column->addWidget(divider);
        column->addWidget(plainLabel(tablesPick(texts, "Tạo hàng loạt", "Bulk create"), 15, 700, palette::ink));
        AppTextField::Settings prefixSettings;
        prefixSettings.label = tablesPick(texts, "Tiền tố", "Prefix");
        prefixSettings.key = QStringLiteral("bulk-prefix");
        prefixSettings.container = c;
        auto *prefix = new AppTextField(prefixSettings);
        column->addWidget(prefix);
        auto *range = new QHBoxLayout;
        range->setSpacing(10);
        AppTextField::Settings fromSettings;
        fromSettings.label = tablesPick(texts, "Từ", "From");
        fromSettings.key = QStringLiteral("bulk-from");
        fromSettings.container = c;
        auto *from = new AppTextField(fromSettings);
        // Copied from the first field for the container; label and key must then be replaced, or
        // both fields would share them.
        AppTextField::Settings toSettings = fromSettings;
        toSettings.label = tablesPick(texts, "Đến", "To");
        toSettings.key = QStringLiteral("bulk-to");
        auto *to = new AppTextField(toSettings);
        for (AppTextField *f : {from, to}) {
            if (QLineEdit *edit = f->lineEdit()) {
                edit->setInputMethodHints(Qt::ImhDigitsOnly);
                // Lets in digits only, so no minus sign, but also the empty text; the handler
                // below still has to check both fields. The line edit owns the validator.
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
            }
        }
        range->addWidget(from, 1);
        range->addWidget(to, 1);
        column->addLayout(range);
        auto *bulk = new SecondaryButton(tablesPick(texts, "Tạo hàng loạt", "Bulk create"));
        bulk->setObjectName(QStringLiteral("bulk-submit"));
        bulk->setOnPressed([c, texts, prefix, from, to, bulk] {
            const std::optional<int> start = tablesParseInt(from->text());
            const std::optional<int> end = tablesParseInt(to->text());
            // Both numbers are needed and the range may not run backwards: 5 to 5 passes as one
            // table, 8 to 3 does nothing. The prefix may be empty.
            if (!start || !end || *end < *start)
                return;
            const std::shared_ptr<TablesRepository> repository = c->read(tablesRepositoryProvider);
            const QString storeId = c->read(currentStoreIdProvider);
            const QString prefixText = prefix->text().trimmed();
            const int first = *start;
            const int last = *end;
            DialogActionOptions options;
            // The container may be gone when a request still out ends (shut-down).
            options.onFinally = [c, alive = c->aliveToken()] {
                if (!alive.expired())
                    c->invalidate(diningTablesProvider);
            };
            runDetached(
                [bulk, texts, repository, storeId, first, last, prefixText, options]() {
                    return runDialogAction(bulk, texts,
                                           [repository, storeId, first, last, prefixText]() {
                                               return repository->addTableRange(storeId, first, last, prefixText);
                                           },
                                           options);
                },
                QStringLiteral("[orders] add table range"));
        });
        column->addWidget(bulk);
        auto *cancel = new SecondaryButton(tablesPick(texts, "Huỷ", "Cancel"), [&route] { route.dismiss(); });
        AppDialog::Settings settings;
        settings.title = tablesPick(texts, "Thêm bàn", "Add table");
        settings.content = body;
        settings.actions = {cancel};
        settings.maxWidth = 368;
        settings.fit = AppDialogFit::scroll;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("add-table-dialog"));
        return dialog;
    });
}

// Two ways into printing: the whole list at once, or the selection mode, which prints nothing
// until the bar's own button is pressed.
void TablesScreen::openPrintDialog()
{
    const QPointer<TablesScreen> self(this);
    const AppLocalizations texts = appTextsOf(m_container);
    const QList<DiningTable> tables = m_tables;
    openAppDialog(this, [self, texts, tables](DialogRoute &route) -> QWidget * {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *all = new AccentButton(tablesPick(texts, "In tất cả (", "Print all (") + QString::number(tables.size()) + u')',
                                     [&route, self] {
                                         route.dismiss();
                                         // The dialog is dismissed first and printing starts on a
                                         // later turn of the event loop. The screen may go in
                                         // between, hence the check inside.
                                         QTimer::singleShot(0, [self] {
                                             if (self)
                                                 self->printTables(self->m_tables);
                                         });
                                     });
        all->setObjectName(QStringLiteral("print-all"));
        all->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(all);
        // Only switches the mode; the rebuild it causes shows the bar and the checkboxes.
        auto *choose = new SecondaryButton(tablesPick(texts, "Chọn bàn để in", "Select tables to print"), [&route, self] {
            route.dismiss();
            if (self)
                self->setSelecting(true);
        });
        choose->setObjectName(QStringLiteral("print-select"));
        choose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(choose);
        auto *cancel = new SecondaryButton(tablesPick(texts, "Huỷ", "Cancel"), [&route] { route.dismiss(); });
        AppDialog::Settings settings;
        settings.title = tablesPick(texts, "In mã QR", "Print QR");
        settings.content = body;
        settings.actions = {cancel};
        settings.maxWidth = 368;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("print-tables-dialog"));
        return dialog;
    });
}

// One print job at a time: a second call is refused while the flag is set. The flag goes up before
// the rebuild, so the print buttons are already built disabled and the bar's button shows that it
// is working.
void TablesScreen::printTables(QList<DiningTable> tables)
{
    if (tables.isEmpty() || m_printing)
        return;
    m_printing = true;
    rebuild();
    const QPointer<TablesScreen> self(this);
    runDetached([self, tables]() { return printFlow(self, tables); }, QStringLiteral("[orders] print table posters"));
}

// Needs no object to be called on and reaches the screen through the guarded pointer, which can
// turn null while the print is waited for. Texts, printer and table data are therefore taken from
// the screen before the wait.
QCoro::Task<> TablesScreen::printFlow(QPointer<TablesScreen> self, QList<DiningTable> tables)
{
    const AppLocalizations texts = appTextsOf(self->m_container);
    PrintService *printer = &self->m_container.read(platformServicesProvider)->print();
    QList<std::pair<QString, QString>> pairs;
    // The order within a pair is QR address first, then the table number.
    for (const DiningTable &t : tables)
        pairs.append({t.qrUrl, t.tableNumber});
    bool failed = false;
    bool printed = false;
    try {
        const QList<QrPosterCard> cards = tableQrPosterCards(pairs, standardTableQrNote(texts), standardQrStepLines(texts),
                                                             tablesPick(texts, "Số bàn", "Table number"));
        // An outcome other than printed leaves both flags false, which is how a cancelled print
        // ends without a message.
        printed = co_await printQrPosters(printer, cards) == PrintOutcome::printed;
    } catch (...) {
        // Only noted here, because C++ does not allow co_await inside a catch block; the dialog
        // follows further down.
        failed = true;
    }
    // From here on the screen is needed again. If it went away during the print, there is nothing
    // left to update or to show a dialog on.
    if (!self)
        co_return;
    // Has to be cleared before either branch below, as both rebuild the content and the buttons
    // take their state from it.
    self->m_printing = false;
    // A cancelled dialog keeps the selection, so the owner can print it again.
    if (printed && self->m_selecting) {
        self->setSelecting(false);
    } else {
        self->rebuild();
    }
    if (failed)
        co_await showResultDialog(self, texts, false);
    else if (printed)
        co_await showResultDialog(self, texts, true, printedPostersMessage(texts, pairs.size()));
}

}  // namespace quoven
