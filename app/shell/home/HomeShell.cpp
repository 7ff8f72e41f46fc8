/*
 * Lays out the frame around one page: side rail or bottom bar, wide or compact header, attention
 * strip, and either the page or the store setup wizard. Changes in watched providers, a new page
 * and a new width class all lead to rebuild, which takes one ShellValues snapshot and hands it to
 * the parts. It then runs placeFrame, placeBody and placeHeaderRoom in that order, since the room
 * for a floating header depends on the frame's mode and on what the body shows. The callbacks
 * given to the parts guard their pointers to the shell and the router, as they may be called later
 * than either lives.
 */
#include "shell/home/HomeShell.h"

#include "orders/OfflineOrderQueue.h"
#include "orders/ui/StaffCallCards.h"
#include "shell/home/StoreLiveRefresh.h"

#include "shell/root/PageHeaderHolders.h"
#include "core/session/SessionHolder.h"
#include "shell/home/AccountMenu.h"
#include "shell/home/Attention.h"
#include "shell/home/CompactNavBar.h"
#include "shell/home/CompactShellHeader.h"
#include "shell/home/HeaderPulse.h"
#include "shell/home/ShellAttentionArea.h"
#include "shell/home/ShellHeaderBar.h"
#include "core/refresh/AppResetList.h"
#include "core/refresh/DetachedTask.h"
#include "shell/home/ShellPopup.h"
#include "shell/home/ShellSideRail.h"
#include "shell/home/ShellSources.h"
#include "shell/home/ShellWidgets.h"
#include "menu/StockRunway.h"
#include "shell/home/StoreOnboarding.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/dates/StoreTime.h"
#include "ui/FieldFrame.h"
#include "ui/Layout.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QShortcut>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

namespace {
// The factory lives in a function-local static, so it is constructed on first use whatever the
// order in which other statics start.
StoreSetupWizardFactory &wizardFactory()
{
    static StoreSetupWizardFactory factory;
    return factory;
}

// Returned without a parent: placeBody puts it under the body, which then owns it. The stretches
// above and below the two texts centre them vertically.
QWidget *setupNote(ProviderContainer &container)
{
    const AppLocalizations t = appTextsOf(container);
    auto *note = new QWidget;
    auto *column = new QVBoxLayout(note);
    column->addStretch(1);
    auto *title = plainLabel(pickText(t, QStringLiteral("Hoàn tất thiết lập cửa hàng"), QStringLiteral("Finish setting up your store")),
                             20, 700, palette::ink, note);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto *text = plainLabel(pickText(t, QStringLiteral("Cửa hàng còn thiếu Wi-Fi, vị trí hoặc mạng chấm công."),
                                     QStringLiteral("Your store still needs its Wi-Fi, location or attendance network.")),
                            14, 400, palette::muted, note);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
    return note;
}
}  // namespace

FloatingHeaderBackdrop::FloatingHeaderBackdrop(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floatingHeaderBackdrop"));
    // Only a fade: clicks on it belong to the page underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The upper 68 percent is solid and the rest fades to clear. At the compact height of 84 px (68 of
// room plus 16) the fade begins at about 57 px.
void FloatingHeaderBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient fade(0, 0, 0, height());
    const QColor solid(0xF4, 0xF7, 0xF6);
    QColor clear = solid;
    clear.setAlpha(0);
    fade.setColorAt(0.0, solid);
    fade.setColorAt(0.68, solid);
    fade.setColorAt(1.0, clear);
    painter.fillRect(rect(), fade);
}

// Read when placeBody next builds a wizard; one already on show is not replaced. With an empty
// factory placeBody falls back to the short note.
void setStoreSetupWizardFactory(StoreSetupWizardFactory factory)
{
    wizardFactory() = std::move(factory);
}

HomeShell::HomeShell(ProviderContainer &container, AppRouter *router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(QStringLiteral("homeShell"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette::pageBackground);
    setPalette(pal);

    auto *row = new QHBoxLayout(this);
    // The layout puts no minimum size on the shell, so the children's minimum widths are not
    // imposed on it as the window narrows.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new ShellSideRail(this);
    row->addWidget(m_rail);
    m_pageArea = new QWidget(this);
    row->addWidget(m_pageArea, 1);
    // A grid rather than a column: on floating-header pages the header, its
    // backdrop and the body share one cell so the page runs on under them.
    m_frame = new QGridLayout(m_pageArea);
    m_frame->setContentsMargins(0, 0, 0, 0);
    m_frame->setSpacing(0);
    // The frame holds the pulses that wrap the headers, not the headers themselves, which is why
    // rebuild shows or hides each header together with its pulse.
    m_header = new ShellHeaderBar(container);
    m_compactHeader = new CompactShellHeader(container);
    // Both headers pulse once when the store stops accepting orders.
    m_headerPulse = new HeaderPulse(container, m_header, m_pageArea);
    m_compactPulse = new HeaderPulse(container, m_compactHeader, m_pageArea);
    m_headerBackdrop = new FloatingHeaderBackdrop(m_pageArea);
    m_headerBackdrop->hide();
    m_body = new QWidget(m_pageArea);
    m_body->setObjectName(QStringLiteral("shellBody"));
    // Refreshers of pages below the body leave the refresh to the shell's
    // refresh-all and register with the hub instead.
    markShellPageBody(m_body);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_attention = new ShellAttentionArea(container, m_body);
    m_bodyLayout->addWidget(m_attention);
    // The strip's coming and going changes where the room for a floating header belongs;
    // eventFilter reacts to it.
    m_attention->installEventFilter(this);
    m_staffCalls = new StaffCallCards(container);
    m_attention->setStaffCallCards(m_staffCalls);
    connect(m_staffCalls, &StaffCallCards::cardsChanged, m_attention, &ShellAttentionArea::staffCallCardsChanged);
    // The store's socket and live refresh run as long as the shell shows
    // signed-in pages.
    m_live = new StoreLiveRefresh(container, this);
    m_live->addOrderList(&inventoryItemsProvider);
    m_live->addOrderList(&stockRunwayProvider);
    // F5 anywhere under the shell reloads the page's lists, as the header's
    // refresh button does.
    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] { refreshAll(); });
    m_navBar = new CompactNavBar(m_pageArea);
    m_frame->setColumnStretch(0, 1);
    // A first placement so that each widget has a cell before rebuild. It runs before the floating
    // rail button exists, hence the null check at the end of placeFrame.
    placeFrame(false, ShellWidth::wide);

    const bool vi = appTextsOf(container).isVietnamese();
    m_railButton = makeRailMenuButton(vi);
    m_railButton->setOnPressed([this] { openRailSheet(); });
    // The first rail button sits in the header and is hidden along with it while the setup gate is
    // on. This second one floats over the page area for that case.
    m_floatingRailButton = makeRailMenuButton(vi, m_pageArea);
    m_floatingRailButton->setObjectName(QStringLiteral("floatingRailMenuButton"));
    m_floatingRailButton->setOnPressed([this] { openRailSheet(); });
    m_floatingRailButton->move(8, 8);
    m_floatingRailButton->hide();

    m_header->setNavigate([this](const QString &path) { navigate(path); });
    m_header->setOnAccount([this] {
        // The callbacks are made at the press, so they carry the user of the latest rebuild.
        const ShellCallbacks cb = callbacks();
        cb.openAccountFlyout(m_header->avatar(), false, Qt::AlignRight, {});
    });

    // The delivered value is ignored: rebuild reads every source afresh, so it does not matter
    // which provider changed or in what order the listeners run.
    const auto again = [this](const auto &) { rebuild(); };
    // The offline queue loads and sends its waiting sales while anyone is
    // signed in, not only once a screen that shows it opens.
    listenWhileAlive(this, container, offlineOrderQueueProvider, [](const auto &) {});
    listenWhileAlive(this, container, signedInUserProvider, again);
    listenWhileAlive(this, container, permissionSetProvider, again);
    listenWhileAlive(this, container, appLocalizationsProvider, again);
    listenWhileAlive(this, container, attentionRoutesProvider, again);
    listenWhileAlive(this, container, storeOnboardingProvider, again);
    listenWhileAlive(this, container, menuTitleProvider, again);
    listenWhileAlive(this, container, employeesTitleProvider, again);
    listenWhileAlive(this, container, ordersSubtitleProvider, again);
    listenWhileAlive(this, container, menuSubtitleProvider, again);
    listenWhileAlive(this, container, tablesSubtitleProvider, again);
    listenWhileAlive(this, container, dashboardSummaryProvider, again);
    rebuild();
}

HomeShell::~HomeShell() = default;

// The body takes ownership of the page. A different page before it is hidden now and deleted
// later, so a handler of that page that led here can still finish. Passing the same page keeps it
// and only updates the location; null leaves the body without a page.
void HomeShell::showPage(QWidget *page, const QString &location)
{
    if (m_page && m_page != page) {
        m_bodyLayout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    m_location = location;
    if (page) {
        // A widget moved to a new parent becomes hidden; placeBody, reached through rebuild, shows
        // it, or keeps it hidden while the setup gate is on.
        page->setParent(m_body);
        m_bodyLayout->addWidget(page, 1);
    }
    rebuild();
}

void HomeShell::rebuildPage(const std::function<QWidget *()> &build, const QString &location)
{
    // The old page goes first and its leaving clean-up (it empties the
    // shared search and its header subtitle) runs now, not over the page
    // that replaces it; the search the user typed stays, as nobody left.
    const QString search = m_container.read(sharedSearchTextProvider);
    if (m_page) {
        m_bodyLayout->removeWidget(m_page);
        // Deleted at once, not later, so that its clean-up is done or queued before the next step.
        // The guarded m_page becomes null, and showPage finds no old page to remove.
        delete m_page.data();
    }
    // Delivers only the queued calls addressed to the application object; those for other objects
    // wait for the event loop as usual.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    if (m_container.read(sharedSearchTextProvider) != search)
        m_container.notifier(sharedSearchTextProvider).set(search);
    // build runs after the search is restored, so the new page already finds the user's text when
    // it is constructed.
    showPage(build(), location);
}

// Does nothing for the exact location already shown or once the router is gone. m_location is not
// set here; it changes when showPage brings the new page.
void HomeShell::navigate(const QString &path)
{
    if (path == m_location || !m_router)
        return;
    m_router->go(path);
}

// Gathers what the parts show into one snapshot. It is not a pure read: it also stores the last
// signed-in user for use during a sign-out.
ShellValues HomeShell::computeValues()
{
    ShellValues v;
    const AppLocalizations t = appTextsOf(m_container);
    v.vietnamese = t.isVietnamese();
    v.location = m_location;
    const SessionState session = m_container.read(signedInUserProvider);
    const QStringList permissions = m_container.read(permissionSetProvider);
    // The last user stays on show while a sign-out is under way.
    if (session.user) {
        // User and permissions are remembered as a pair, so the navigation keeps matching the user
        // still on show when the live permissions change.
        m_rememberedUser = session.user;
        m_rememberedPermissions = permissions;
        v.user = session.user;
        v.permissions = permissions;
    } else if (m_rememberedUser) {
        v.user = m_rememberedUser;
        v.permissions = m_rememberedPermissions;
    } else {
        // No user has been seen yet; the role below stays empty.
        v.permissions = permissions;
    }
    v.role = v.user ? v.user->role : QString();
    v.languageCode = currentLanguageCode(m_container);
    v.attentionRoutes = m_container.read(attentionRoutesProvider);
    // Needs the role and permissions settled above, including the remembered ones.
    v.allowedGroups = allowedNavGroups(v.role, v.permissions);

    HeaderOverrides overrides;
    overrides.menuTitle = m_container.read(menuTitleProvider);
    overrides.employeesTitle = m_container.read(employeesTitleProvider);
    overrides.ordersSubtitle = m_container.read(ordersSubtitleProvider);
    overrides.menuSubtitle = m_container.read(menuSubtitleProvider);
    overrides.tablesSubtitle = m_container.read(tablesSubtitleProvider);
    // While the summary has no value the shift name is left unset.
    const AsyncValue<DashboardSummary> dashboard = m_container.read(dashboardSummaryProvider);
    if (dashboard.value)
        overrides.currentShiftName = dashboard.value->currentShiftName;
    v.title = shellTitleFor(m_location, t, overrides);
    v.subtitle = shellSubtitleFor(m_location, dateLineFor(storeToday(), t), t, overrides);
    // Support routes are exempt, so they can be opened while the setup is still due.
    v.gateOn = isStoreOnboardingDue(m_container.read(storeOnboardingProvider)) && !isSupportRoute(m_location);
    v.width = shellWidthFor(screenWidthOf(this));
    // A prefix test, so pages below the tables page count too.
    v.onTables = m_location.startsWith(QLatin1String("/tables"));
    return v;
}

// Makes a fresh set on each call. Shell and router are held through guarded pointers, but the
// container by plain address, so it must outlive whoever keeps the callbacks.
ShellCallbacks HomeShell::callbacks()
{
    ShellCallbacks cb;
    QPointer<HomeShell> self(this);
    cb.navigate = [self](const QString &path) {
        if (self)
            self->navigate(path);
    };
    ProviderContainer *c = &m_container;
    QPointer<AppRouter> router = m_router;
    // The context is put together when a callback runs, so it sees a router or shell that has gone
    // since as null.
    const auto context = [c, router, self] { return ShellActionContext{c, router, self.data()}; };
    // The user is copied here, so a set made earlier keeps its old user; rebuild hands out new
    // ones for this reason.
    const std::optional<SignedInUser> user = m_values.user;
    cb.openAccountSheet = [context, user] { openAccountMenu(context(), user); };
    cb.openAccountFlyout = [context, user](QWidget *anchor, bool above, Qt::Alignment alignment,
                                           std::function<void(const QString &)> before) {
        openAccountMenuFlyout(context(), user, anchor, above, alignment, std::move(before));
    };
    cb.signOut = [context] { confirmSignOut(context()); };
    cb.accountAction = [context](const QString &key) { handleAccountMenuAction(context(), key); };
    return cb;
}

// Brings every part in line with the current providers, location and width. It may be called at
// any time and as often as needed.
void HomeShell::rebuild()
{
    // Showing, hiding and filling the parts can lead back here through resizeEvent or a listener;
    // such a nested call returns at once and the outer one finishes.
    if (m_building)
        return;
    m_building = true;
    // Stored before callbacks() runs, because that copies the user out of m_values.
    m_values = computeValues();
    const ShellCallbacks cb = callbacks();
    const ShellWidth width = m_values.width;
    const bool compact = width == ShellWidth::compact;
    const bool wide = width == ShellWidth::wide;

    m_rail->setVisible(wide);
    if (wide)
        m_rail->setValues(m_values, cb);

    // The wide header gives way to the compact one in narrow windows and to the setup wizard while
    // the gate is on.
    const bool headerShown = !compact && !m_values.gateOn;
    m_header->setVisible(headerShown);
    m_headerPulse->setVisible(headerShown);
    // Only the medium width has the button: wide windows show the rail itself and compact ones the
    // bottom bar.
    m_header->setLeading(width == ShellWidth::medium ? m_railButton : nullptr);
    m_railButton->setVisible(width == ShellWidth::medium);
    // With the rail out of sight, the dot tells that one of its routes wants attention.
    m_railButton->setDot(!m_values.attentionRoutes.isEmpty());
    retextRailMenuButton(m_railButton, m_values.vietnamese);
    retextRailMenuButton(m_floatingRailButton, m_values.vietnamese);
    if (headerShown)
        m_header->setState(m_values.title, m_values.subtitle, m_location, wide, m_values.user);
    m_floatingRailButton->setVisible(width == ShellWidth::medium && m_values.gateOn);
    m_floatingRailButton->setDot(!m_values.attentionRoutes.isEmpty());
    // The button shares the page area with the frame's widgets and must stay above them to be seen
    // and pressed.
    m_floatingRailButton->raise();

    m_compactHeader->setVisible(compact);
    m_compactPulse->setVisible(compact);
    m_navBar->setVisible(compact);
    if (compact) {
        // With four entries the bar has a tab for each and no "More" tab, so the header offers the
        // account button; with five the account callback stays empty and the button is hidden.
        const bool fewEntries = m_values.allowedEntries().size() <= 4;
        std::function<void()> account;
        if (fewEntries)
            account = cb.openAccountSheet;
        // With the gate on, the subtitle, search and Add are all withheld. If a search was open,
        // this also makes the header close and clear it.
        m_compactHeader->setState(m_values.title, m_values.gateOn ? QString() : m_values.subtitle,
                                  !m_values.gateOn && m_location.startsWith(QLatin1String("/orders")),
                                  !m_values.gateOn && m_location.startsWith(QLatin1String("/menu")), account);
        m_navBar->setValues(m_values, cb);
        // Overrides the visibility set above: without a permitted entry the bar would be empty.
        m_navBar->setVisible(!m_values.allowedEntries().isEmpty());
    }
    m_attention->setOnTables(m_values.onTables);
    m_staffCalls->setActive(m_values.onTables);
    placeFrame(!m_values.gateOn && isFloatingHeaderPage(m_location), width);
    placeBody();
    // Repeated even though placeFrame may have done it: placeFrame returns early when the layout
    // is unchanged, and placeBody may just have swapped page and wizard.
    placeHeaderRoom();
    m_building = false;
}

// Normal pages use row 0 for the wide header, 1 for the compact one, 2 for the body and 3 for the
// bottom bar. Floating pages stack headers, backdrop and body in row 0 and leave only the bar in
// row 3.
void HomeShell::placeFrame(bool floating, ShellWidth width)
{
    // Rebuilds come with every watched value; only a change of layout moves
    // the widgets.
    if (m_framePlaced && floating == m_floating && width == m_frameWidth)
        return;
    m_framePlaced = true;
    m_frameWidth = width;
    const QList<QWidget *> framed{m_headerPulse, m_compactPulse, m_headerBackdrop, m_body, m_navBar};
    // All five come out first, so none keeps a cell from the previous mode.
    for (QWidget *w : framed)
        m_frame->removeWidget(w);
    m_floating = floating;
    const int headerRoom = floatingHeaderRoom(width);
    if (floating) {
        // Body, backdrop and header share the first cell, stacked in that
        // order: the page scrolls on under a header that fades out downwards.
        m_frame->addWidget(m_body, 0, 0);
        // 16 px more than the room, so the fade ends below the header: 84 px compact, 123 medium,
        // 94 wide.
        m_headerBackdrop->setFixedHeight(headerRoom + 16);
        m_frame->addWidget(m_headerBackdrop, 0, 0, Qt::AlignTop);
        m_frame->addWidget(m_headerPulse, 0, 0, Qt::AlignTop);
        m_frame->addWidget(m_compactPulse, 0, 0, Qt::AlignTop);
        // The grid remembers stretches, so each mode sets both rows; otherwise the old body row
        // would go on taking space.
        m_frame->setRowStretch(0, 1);
        m_frame->setRowStretch(2, 0);
        m_frame->addWidget(m_navBar, 3, 0);
        m_headerBackdrop->show();
        // Each raise goes on top of the last: the backdrop ends above the body and the headers
        // above the backdrop.
        m_headerBackdrop->raise();
        m_headerPulse->raise();
        m_compactPulse->raise();
    } else {
        m_headerBackdrop->hide();
        m_frame->addWidget(m_headerPulse, 0, 0);
        m_frame->addWidget(m_compactPulse, 1, 0);
        m_frame->addWidget(m_body, 2, 0);
        m_frame->addWidget(m_navBar, 3, 0);
        m_frame->setRowStretch(0, 0);
        m_frame->setRowStretch(2, 1);
    }
    placeHeaderRoom();
    if (m_floatingRailButton)
        m_floatingRailButton->raise();
}

// Puts the header's room in exactly one place, the body's top margin or the page's inset. On a
// compact floating page the room is 68: a page that follows the inset gets margin 0 and inset 68,
// but once a banner shows it is margin 68 and inset 0. Without a floating header both are 0.
void HomeShell::placeHeaderRoom()
{
    const int room = m_floating ? floatingHeaderRoom(m_frameWidth) : 0;
    // A page whose scroll area follows the inset takes the room as padding
    // inside what it scrolls, so its content runs on under the header. A
    // page that does not, or a banner of the attention strip above the page,
    // would sit hidden behind the header: those get the room above them.
    const bool pageScrollsUnder = m_page && !m_values.gateOn && followsPageTopInset(m_page);
    // isVisibleTo tells whether the strip is open within the body even before the window is on
    // screen.
    const bool roomOutside = m_attention->isVisibleTo(m_body) || !pageScrollsUnder;
    const int outside = roomOutside ? room : 0;
    if (m_bodyLayout->contentsMargins().top() != outside)
        m_bodyLayout->setContentsMargins(0, outside, 0, 0);
    setPageTopInset(m_body, roomOutside ? 0 : room);
}

// These two events follow an explicit show or hide even while the window is hidden, which matches
// the isVisibleTo test in placeHeaderRoom. The event is passed on, not consumed.
bool HomeShell::eventFilter(QObject *watched, QEvent *event)
{
    // The strip opens and closes as its banners come and go.
    if (watched == m_attention && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        placeHeaderRoom();
    return QWidget::eventFilter(watched, event);
}

// Height in pixels kept free for the header, by width class. placeFrame sizes the backdrop from
// the same numbers, so header, fade and page padding move together.
int HomeShell::floatingHeaderRoom(ShellWidth width)
{
    switch (width) {
    case ShellWidth::compact:
        return 68;
    case ShellWidth::medium:
        return 107;
    case ShellWidth::wide:
        break;
    }
    return 78;
}

// Shows either the wizard or the page. The page is only hidden behind the wizard and keeps its
// state, while the wizard is discarded once the gate goes off.
void HomeShell::placeBody()
{
    if (m_values.gateOn) {
        // The short note in the wizard's place is said again after a language
        // switch; a real wizard keeps what was typed into it and follows the
        // language itself.
        if (m_wizard && m_wizardIsNote && m_wizardVietnamese != m_values.vietnamese) {
            m_bodyLayout->removeWidget(m_wizard);
            m_wizard->hide();
            m_wizard->deleteLater();
            // Cleared right away, as deleteLater leaves the object alive for now; the next test
            // then builds the note in the new language.
            m_wizard = nullptr;
        }
        if (!m_wizard) {
            const StoreSetupWizardFactory &factory = wizardFactory();
            // Recorded at creation, so a factory set later does not make an existing note pass for
            // a real wizard.
            m_wizardIsNote = !factory;
            m_wizardVietnamese = m_values.vietnamese;
            m_wizard = factory ? factory(m_container) : setupNote(m_container);
            // A name given by the factory is kept; the default fills in only for an empty one.
            m_wizard->setObjectName(m_wizard->objectName().isEmpty() ? QStringLiteral("storeSetupWizard")
                                                                     : m_wizard->objectName());
            m_wizard->setParent(m_body);
            m_bodyLayout->addWidget(m_wizard, 1);
        }
        // Needed after the change of parent, which hides the new widget.
        m_wizard->show();
        if (m_page)
            m_page->hide();
    } else {
        if (m_wizard) {
            m_bodyLayout->removeWidget(m_wizard);
            m_wizard->hide();
            // Deleted later, since the change that ends the gate may come from a handler inside
            // the wizard.
            m_wizard->deleteLater();
            m_wizard = nullptr;
        }
        if (m_page)
            m_page->show();
    }
}

// Runs one refresh at a time; F5 pressed during it is ignored.
void HomeShell::refreshAll()
{
    if (m_refreshingAll)
        return;
    m_refreshingAll = true;
    // The shell may be gone when the refresh ends, so the flag is reset through a guarded pointer.
    // The container is held by plain address and must outlive the task.
    QPointer<HomeShell> self(this);
    ProviderContainer *container = &m_container;
    runDetached(
        [self, container]() -> QCoro::Task<> {
            // The failure is held back until the flag is cleared, so a failed refresh does not
            // block the next F5, and is then thrown on to the detached task.
            std::exception_ptr failure;
            try {
                co_await refreshAllProviders(*container);
            } catch (...) {
                failure = std::current_exception();
            }
            if (self)
                self->m_refreshingAll = false;
            if (failure)
                std::rethrow_exception(failure);
        },
        QStringLiteral("[refresh] làm mới tất cả (F5)"));
}

// Opens a second rail, separate from m_rail, in a popup on the left. It gets its values once,
// here; rebuild feeds only m_rail.
void HomeShell::openRailSheet()
{
    auto *sheetRail = new ShellSideRail;
    sheetRail->setObjectName(QStringLiteral("railSheet"));
    // The rail's handler is set before the popup exists, so both share this holder, which is
    // filled once the popup opens. The inner guarded pointer is null if the popup has gone by the
    // time of a navigation.
    auto holder = std::make_shared<QPointer<ShellPopup>>();
    sheetRail->setOnNavigated([holder] {
        if (*holder)
            (*holder)->finish(std::nullopt);
    });
    sheetRail->setValues(m_values, callbacks());
    ShellPopup::Options options;
    options.placement = ShellPopup::Placement::left;
    options.barrierLabel = m_values.vietnamese ? QStringLiteral("Mở menu") : QStringLiteral("Open menu");
    *holder = ShellPopup::open(this, sheetRail, options);
}

void HomeShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizing within one width class changes nothing that rebuild decides; only crossing into
    // another class is worth a pass.
    if (shellWidthFor(screenWidthOf(this)) != m_values.width)
        rebuild();
}

}  // namespace quoven
