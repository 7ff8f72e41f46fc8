/*
 * Builds a guided tour of the app for the signed-in user and decides when to lay it over the
 * current screen. Role and permissions give a list of page keys, the keys give bilingual texts,
 * and the overlay stacks one widget per key and steps through them. The gate listens to session,
 * permissions, store set-up and the seen flag, and creates or removes the overlay as they change.
 * Finishing the gate's tour writes the flag to the preferences and then updates the provider,
 * which is what makes the gate take the overlay away. A replay from a popup uses the same overlay
 * but leaves the flag alone.
 */
#include "shell/home/WelcomeTour.h"

#include "core/platform/PreferencesStore.h"
#include "core/session/ServiceProviders.h"
#include "core/session/SessionHolder.h"
#include "shell/home/ShellLog.h"
#include "shell/home/ShellPopup.h"
#include "shell/home/ShellWidgets.h"
#include "shell/home/StoreOnboarding.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"
#include "ui/Layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quoven {

// Starts with "welcome" and ends with "done" whatever the rights are, so the list has at least two
// keys and the overlay can index it without an empty check. For example, a non-owner with "menu"
// and "tables" gets welcome, menu, operations, done.
QStringList tourPagesFor(const QString &role, const QStringList &permissions)
{
    const bool owner = role == u"OWNER";
    // An owner passes each check without the permission list being looked at, so an owner's list
    // may be empty and the tour is still full.
    const auto has = [&](const char *key) { return owner || permissions.contains(QLatin1String(key)); };
    QStringList keys{QStringLiteral("welcome")};
    if (has("reports"))
        keys << QStringLiteral("reports");
    if (has("menu"))
        keys << QStringLiteral("menu");
    // One page covers orders, tables and stock, so any one of the three rights brings it in, and
    // having several still adds it once.
    if (has("orders.history") || has("tables") || has("inventory"))
        keys << QStringLiteral("operations");
    if (has("tickets"))
        keys << QStringLiteral("tickets");
    if (has("marketing"))
        keys << QStringLiteral("marketing");
    if (has("hr.read"))
        keys << QStringLiteral("hr");
    if (has("hr.write"))
        keys << QStringLiteral("payroll");
    // Tied to the role itself: no permission key opens this page for anyone else.
    if (owner)
        keys << QStringLiteral("settings");
    keys << QStringLiteral("done");
    return keys;
}

WelcomeTourPage tourPageContent(const QString &key, const AppLocalizations &t)
{
    // Captures the key and the texts, so each case below gives just the icon and its two language
    // pairs. The literals hold Vietnamese in UTF-8, hence fromUtf8 before the language is picked.
    const auto page = [&](const char *icon, const char *tvi, const char *ten, const char *xvi, const char *xen) {
        return WelcomeTourPage{key, QString::fromUtf8(icon), pickText(t, QString::fromUtf8(tvi), QString::fromUtf8(ten)),
                               pickText(t, QString::fromUtf8(xvi), QString::fromUtf8(xen)), false};
    };
    if (key == u"welcome") {
        WelcomeTourPage p = page("", "Chào mừng đến với Quoven", "Welcome to Quoven",
                                 "Vài bước ngắn giúp bạn nắm những việc quản lý quán ngay trên app.",
                                 "A few quick steps to get you running your shop right from the app.");
        // This flag, not the empty icon, is what makes buildTourPage draw the brand mark and the
        // three extra lines.
        p.first = true;
        return p;
    }
    if (key == u"reports")
        return page("bar_chart", "Bảng điều khiển & báo cáo", "Dashboard & reports",
                    "Theo dõi doanh thu, đơn hàng và các báo cáo bán hàng của quán.",
                    "Track revenue, orders and your shop's sales reports.");
    if (key == u"menu")
        return page("restaurant_menu", "Thực đơn", "Menu", "Quản lý danh mục, món ăn, nhóm tuỳ chọn và công thức định lượng.",
                    "Manage categories, dishes, option groups and recipes.");
    if (key == u"operations")
        return page("receipt", "Vận hành", "Operations", "Đơn hàng, sơ đồ bàn & mã QR, và kho nguyên liệu của quán.",
                    "Orders, the table map & QR codes, and your ingredient stock.");
    if (key == u"tickets")
        return page("assignment", "Phiếu yêu cầu nội bộ", "Internal requests",
                    "Nhận và duyệt / từ chối phiếu nhân viên gửi lên.", "Receive and approve / reject the requests staff submit.");
    if (key == u"marketing")
        return page("campaign", "Khuyến mãi", "Marketing", "Tạo sự kiện, chương trình giảm giá và mã ưu đãi.",
                    "Create events, discount campaigns and voucher codes.");
    if (key == u"hr")
        return page("people", "Nhân sự", "People", "Hồ sơ nhân viên, xếp ca, chấm công, nghỉ phép và đánh giá.",
                    "Employee profiles, scheduling, attendance, leave and reviews.");
    if (key == u"payroll")
        return page("payments", "Lương", "Payroll", "Cấu hình lương, tạo kỳ lương và chốt phiếu lương cho nhân viên.",
                    "Configure pay, create pay periods and lock payslips for staff.");
    if (key == u"settings")
        return page("settings", "Cài đặt & hỗ trợ", "Settings & support",
                    "Chỉnh thông tin cửa hàng trong Cài đặt, và nhắn cho đội hỗ trợ bất cứ khi nào bạn cần giúp.",
                    "Adjust your store's details under Settings, and message our support team whenever you need help.");
    // Reached by "done" and by any key not matched above.
    WelcomeTourPage done = page("check_circle", "Sẵn sàng!", "You're all set!",
                                "Mở lại hướng dẫn bất cứ lúc nào ở menu Tài khoản → Xem lại hướng dẫn.",
                                "Reopen this guide any time from the Account menu → Replay the guide.");
    // The helper copied the key it was asked for; an unknown one is replaced here, so the page's
    // object name still becomes "tourPage-done".
    done.key = QStringLiteral("done");
    return done;
}

QString welcomeTourSeenKey(const QString &userId)
{
    // The user id is part of the key, so accounts that share one preferences store each keep their
    // own flag.
    return QStringLiteral("welcome_tour_seen_") + userId;
}

bool readTourSeen(ProviderContainer &container, const QString &userId)
{
    if (userId.isEmpty())
        return true;
    // Both the provider read and the value lookup sit inside the try, so a failure in either ends
    // as "seen" with a warning in the log.
    try {
        PreferencesStore *store = container.read(preferencesStoreProvider);
        if (!store)
            return true;
        const QVariant value = store->value(welcomeTourSeenKey(userId));
        // A missing value means this user has no flag yet. Apart from a stored false, it is the
        // one result that lets the tour appear.
        if (!value.isValid())
            return false;
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        // The INI store hands a stored yes/no back as text after a restart.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            // Only these two exact spellings are taken as an answer. Text such as "1" or "False"
            // falls through to the return below and counts as seen.
            if (text == u"true" || text == u"false")
                return text == u"true";
        }
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << "[shell] không đọc được cờ hướng dẫn:" << e.what();
        return true;
    }
}

void writeTourSeen(ProviderContainer &container, const QString &userId)
{
    if (userId.isEmpty())
        return;
    // A failed write is logged and goes no further, so markWelcomeTourSeen still reaches the
    // notifier and the tour closes for the running session.
    try {
        if (PreferencesStore *store = container.read(preferencesStoreProvider)) {
            store->setValue(welcomeTourSeenKey(userId), true);
            store->sync();
        }
    } catch (const std::exception &e) {
        qCWarning(lcShell).noquote() << "[shell] không ghi được cờ hướng dẫn:" << e.what();
    }
}

const NotifierProvider<WelcomeTourNotifier> welcomeTourProvider("welcomeTour", [](Ref &ref) {
    // Watched rather than read, so another user signing in builds the notifier again from that
    // user's own stored flag.
    const SessionState session = ref.watch(signedInUserProvider);
    // With nobody signed in there is no id to look up, and true keeps the tour away.
    const bool seen = session.user ? readTourSeen(ref.container(), session.user->id) : true;
    return std::make_unique<WelcomeTourNotifier>(seen);
});

void markWelcomeTourSeen(ProviderContainer &container)
{
    const SessionState session = container.read(signedInUserProvider);
    if (!session.user)
        return;
    // Stored before the state changes: setting the state makes the gate react, and a later rebuild
    // of the provider reads the flag back from the store.
    writeTourSeen(container, session.user->id);
    container.notifier(welcomeTourProvider).markSeen();
}

// ---- The overlay -------------------------------------------------------

namespace {

// A round badge in the brand gradient with a white glyph in its middle, the picture on pages other
// than the first.
class GradientGlyph final : public QWidget
{
public:
    GradientGlyph(const QString &glyph, int diameter, QWidget *parent)
        : QWidget(parent)
        , m_glyph(glyph)
    {
        setFixedSize(diameter, diameter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(brandGradient(rect()));
        p.drawEllipse(rect());
        // The glyph takes 46% of the width and half the remainder is left on either side. At
        // diameter 96 it is 44.16 wide and starts at 25.92.
        const double g = width() * 0.46;
        paintShellGlyph(p, m_glyph, QRectF((width() - g) / 2, (height() - g) / 2, g, g), palette::white);
    }

private:
    QString m_glyph;
};

// The row of dots under the pages. It holds just a count and an index; the overlay's goTo keeps
// the index in step with the visible page.
class PageDots final : public QWidget
{
public:
    PageDots(int count, QWidget *parent)
        : QWidget(parent)
        , m_count(count)
    {
        setFixedHeight(8);
        setObjectName(QStringLiteral("tourPageDots"));
    }
    void setCurrent(int index)
    {
        m_current = index;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The current dot is 22 wide, the others 8, and each is counted with a gap of 6. Three
        // dots give 28 + 14 + 14 = 56.
        double total = 0;
        for (int i = 0; i < m_count; ++i)
            total += (i == m_current ? 22 : 8) + 6;
        // The sum holds one gap more than is drawn, so the start moves right by half a gap. In a
        // width of 300 the dots run from 125 to 175, leaving 125 on both sides.
        double x = (width() - total) / 2 + 3;
        for (int i = 0; i < m_count; ++i) {
            const double w = i == m_current ? 22 : 8;
            p.setBrush(i == m_current ? palette::brandTeal : palette::border);
            p.drawRoundedRect(QRectF(x, 0, w, 8), 4, 4);
            x += w + 6;
        }
    }

private:
    int m_count;
    int m_current = 0;
};

// Builds one page without a parent; the caller adds it to the page stack, which takes ownership.
// Stretches at the top and bottom keep the content in the middle of the fixed-height stack.
QWidget *buildTourPage(const WelcomeTourPage &page, const AppLocalizations &t, FormFactor form)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("tourPage-") + page.key);
    auto *column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    if (page.first) {
        auto *mark = new BrandMark(52, false, w);
        column->addWidget(mark, 0, Qt::AlignHCenter);
        column->addSpacing(18);
    } else {
        const int d = form == FormFactor::mobile ? 84 : (form == FormFactor::tablet ? 92 : 96);
        column->addWidget(new GradientGlyph(page.icon, d, w), 0, Qt::AlignHCenter);
        column->addSpacing(24);
    }
    auto *title = plainLabel(page.title, 23, 800, palette::ink, w);
    title->setObjectName(QStringLiteral("tourTitle"));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(10);
    auto *text = plainLabel(page.text, 14.5, 400, palette::muted, w);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    if (page.first) {
        column->addSpacing(22);
        const std::pair<const char *, std::pair<const char *, const char *>> lines[] = {
            {"receipt", {"Nhận đơn QR ngay khi khách quét mã ở bàn", "QR orders arrive the moment guests scan at the table"}},
            {"bar_chart", {"Doanh thu chảy về Tổng quan theo thời gian thực", "Revenue flows into Overview in real time"}},
            {"people", {"Chấm công, xếp ca, lương — một nơi", "Attendance, shifts and payroll — one place"}},
        };
        for (const auto &[icon, text2] : lines) {
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            // A button used purely as a tinted icon box: no click action is connected to it.
            auto *box = new GlyphButton(QString::fromUtf8(icon), 40, 20, w);
            box->setRadius(12);
            box->setFill(QColor(0xE1, 0xEF, 0xF0), QColor(0xE1, 0xEF, 0xF0));
            box->setGlyphColour(palette::deepTeal);
            box->setFixedSize(40, 40);
            row->addWidget(box);
            auto *label = plainLabel(pickText(t, QString::fromUtf8(text2.first), QString::fromUtf8(text2.second)), 13.5,
                                     600, palette::ink, w);
            label->setWordWrap(true);
            row->addWidget(label, 1);
            column->addLayout(row);
            column->addSpacing(10);
        }
    }
    column->addStretch(1);
    return w;
}

}  // namespace

// Reads language, role and permissions once, so the page list and the wording stay as they are for
// the life of the overlay. The parent may be null; sizes then come from the overlay itself or from
// fixed defaults.
WelcomeTourOverlay::WelcomeTourOverlay(ProviderContainer &container, std::function<void()> onDone, QWidget *parent)
    : QWidget(parent)
    , m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("welcomeTour"));
    const AppLocalizations t = appTextsOf(container);
    m_vietnamese = t.isVietnamese();
    const SessionState session = container.read(signedInUserProvider);
    // Without a user the role is empty, which leaves the pages to the permission set alone.
    m_keys = tourPagesFor(session.user ? session.user->role : QString(), container.read(permissionSetProvider));

    const bool narrow = isMobileLayout(parent ? parent : this);
    auto *outer = new QVBoxLayout(this);
    const int margin = narrow ? 12 : 24;
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->addStretch(1);
    auto *card = new ShellCard(24, this);
    card->setMaximumWidth(560);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // The card fills the parent up to its maximum of 560 and does not go below 280. With a margin
    // of 12, a parent 400 wide gives 376, while one 250 wide would give 226 and is raised to 280.
    card->setMinimumWidth(std::min(560, std::max(280, (parent ? parent->width() : 560) - 2 * margin)));

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 14, 28, 24);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *skip = new LinkButton(pickText(t, QStringLiteral("Bỏ qua"), QStringLiteral("Skip")), [this] { finish(); },
                                appFont(14, 600), QColor(0x57, 0x68, 0x62), card);
    skip->setObjectName(QStringLiteral("tourSkip"));
    m_skip = skip;
    top->addWidget(skip);
    // The row sits in a box of fixed height, so hiding the skip link on the last page does not
    // move the pages below it.
    auto *topBox = new QWidget(card);
    topBox->setFixedHeight(40);
    topBox->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    column->addWidget(topBox);

    m_pages = new QStackedWidget(card);
    const FormFactor form = formFactorOf(parent ? parent : this);
    // Pages are added in key order, so one index serves the keys, the stack and the dots.
    for (const QString &key : m_keys)
        m_pages->addWidget(buildTourPage(tourPageContent(key, t), t, form));
    const int windowHeight = parent ? parent->height() : 720;
    // The 300 taken off leaves room for the rest of the card, and the result is held between 260
    // and 400. A window 720 high gives 400, 600 gives 300, and 500 gives 260.
    m_pages->setFixedHeight(std::clamp(windowHeight - 300, 260, 400));
    column->addWidget(m_pages);
    column->addSpacing(14);
    auto *dots = new PageDots(int(m_keys.size()), card);
    m_dots = dots;
    column->addWidget(dots);
    column->addSpacing(18);
    m_nextVi = QStringLiteral("Tiếp");
    m_nextEn = QStringLiteral("Next");
    m_startVi = QStringLiteral("Bắt đầu");
    m_startEn = QStringLiteral("Get started");
    m_next = new PrimaryButton(QString(), [this] { next(); }, 999, true, card);
    m_next->setObjectName(QStringLiteral("tourNext"));
    column->addWidget(m_next);
    // Must come last: goTo uses the stack, the dots, the skip link and the next button, and it
    // also gives the button its first text.
    goTo(0);
}

void WelcomeTourOverlay::goTo(int index)
{
    // An index out of range lands on the nearest page, so callers from outside need no check of
    // their own.
    m_index = std::clamp(index, 0, int(m_keys.size()) - 1);
    m_pages->setCurrentIndex(m_index);
    // The member is a plain QWidget because PageDots is local to these sources. The constructor
    // stores nothing else in it, which the cast relies on.
    static_cast<PageDots *>(m_dots)->setCurrent(m_index);
    const bool last = m_index == m_keys.size() - 1;
    m_next->setText(last ? (m_vietnamese ? m_startVi : m_startEn) : (m_vietnamese ? m_nextVi : m_nextEn));
    // The skip row stays, empty, on the last page.
    m_skip->setVisible(!last);
}

void WelcomeTourOverlay::next()
{
    if (m_index < m_keys.size() - 1)
        goTo(m_index + 1);
    else
        finish();
}

// Both the skip link and the button on the last page end here, and the callback runs at most once.
void WelcomeTourOverlay::finish()
{
    if (m_done)
        return;
    // Set before the callback, since the callback can lead straight back to the gate, which hides
    // this overlay and schedules its deletion while the click is still being handled.
    m_done = true;
    if (m_onDone)
        m_onDone();
}

void WelcomeTourOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The fill is opaque and covers the whole widget, so the screen underneath does not show
    // through around the card.
    p.fillRect(rect(), QColor(0x0A, 0x3B, 0x3F));
}

// ---- The gate ----------------------------------------------------------

WelcomeTourGate::WelcomeTourGate(ProviderContainer &container, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("welcomeTourGate"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    // The new value is ignored and reconsider reads all its inputs afresh, so it does not matter
    // which of the four changes first.
    const auto again = [this](const auto &) { reconsider(); };
    listenWhileAlive(this, container, signedInUserProvider, again);
    listenWhileAlive(this, container, permissionSetProvider, again);
    listenWhileAlive(this, container, storeOnboardingProvider, again);
    watch(this, container, welcomeTourProvider, again);
}

// Works out whether the tour should be showing and then creates or removes the overlay to match.
// Running it again with nothing changed has no effect, so every listener can call it freely.
void WelcomeTourGate::reconsider()
{
    const SessionState session = m_container.read(signedInUserProvider);
    const QStringList permissions = m_container.read(permissionSetProvider);
    const StoreOnboardingPlan plan = m_container.read(storeOnboardingProvider);
    const bool owner = session.user && session.user->role == u"OWNER";
    // An owner's store data must have loaded and show nothing missing: until
    // then the set-up wizard may still come first.
    const bool setUpSettled = owner ? isStoreOnboardingComplete(plan) : !isStoreOnboardingDue(plan);
    // A user who is not an owner needs at least one permission, so an empty set holds the tour
    // back until a change of permissions runs this check again. Store data still loading does not
    // hold such a user back, as an unready plan is not due.
    const bool show = session.user && setUpSettled && !m_container.read(welcomeTourProvider)
        && (owner || !permissions.isEmpty());
    // Already in the wanted state. An open tour is kept as it is, on its current page, when an
    // unrelated input changes.
    if (show == bool(m_overlay))
        return;
    if (!show) {
        // Hidden at once, but deleted later: this often runs inside a click on the overlay's own
        // button, and deleting it here would destroy objects still in use. The pointer is cleared
        // so that resizeEvent and the next check see no overlay.
        m_overlay->hide();
        m_overlay->deleteLater();
        m_overlay = nullptr;
        return;
    }
    ProviderContainer *container = &m_container;
    // The callback only records the tour as seen. The overlay is removed when the provider's
    // change comes back to this method.
    m_overlay = new WelcomeTourOverlay(m_container, [container] { markWelcomeTourSeen(*container); }, this);
    // The overlay is not in the layout, so it gets its size by hand here and in resizeEvent, and
    // raise puts it above the wrapped screen.
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
}

void WelcomeTourGate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

QWidget *makeWelcomeTourGate(ProviderContainer &container, QWidget *page)
{
    // The gate comes back without a parent, and its layout makes the page its child. Whoever
    // replaces the gate must take the page out first, or the page is deleted along with it.
    return new WelcomeTourGate(container, page);
}

void showWelcomeTour(ProviderContainer &container, QWidget *from)
{
    if (!from)
        return;
    // The overlay needs a callback that closes the popup, yet the popup is opened with the
    // overlay. The shared holder is filled after opening, and its weak pointer turns null if the
    // popup goes first.
    auto holder = std::make_shared<QPointer<ShellPopup>>();
    auto *overlay = new WelcomeTourOverlay(container, [holder] {
        if (*holder)
            (*holder)->finish(std::nullopt);
    }, from->window());
    ShellPopup::Options options;
    options.placement = ShellPopup::Placement::fill;
    // The overlay paints its own solid backdrop, so the popup's barrier adds no shade.
    options.barrier = Qt::transparent;
    *holder = ShellPopup::open(from, overlay, options);
}

}  // namespace quoven
