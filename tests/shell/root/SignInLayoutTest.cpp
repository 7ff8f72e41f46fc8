/*
 * Starts the app's root window at a range of sizes and languages, then measures the sign-in and
 * sign-up pages in page coordinates to find cut, overlapping or squeezed parts. Both tests set the
 * language and the signed-out status before starting the root, then wait for the route and for the
 * page to reach the window's size. The measuring sits in a lambda that returns the first problem
 * as text, or an empty string when the layout holds. That lambda is polled, so a passing state may
 * arrive late, and its text becomes the failure message.
 */
#include "LayoutChecks.h"
#include "RootTestKit.h"

#include "auth/SignOutReason.h"
#include "auth/ui/SignInPage.h"
#include "auth/ui/SignUpScreen.h"
#include "core/texts/AppTexts.h"
#include "support/RunTask.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AuthFrames.h"
#include "ui/contact/ContactRow.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::SampleStore;


// The sign-in page as the app shows it (with the support contacts the shell
// hands in), after a forced sign-out, at the window sizes people use.
class SignInLayoutTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<RootFixture> f;
    std::unique_ptr<SampleStore> store;

private Q_SLOTS:
    // Qt Test runs this before every data row, so each size and language gets a fixture and store
    // of its own.
    void init()
    {
        f = std::make_unique<RootFixture>();
        // The store is built on the server reached through f->net, so the fixture has to exist
        // first.
        store = std::make_unique<SampleStore>(f->net->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        f.reset();
        store.reset();
    }

    void supportCardNoticeAndLinksKeepTheirRoom_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        // Two languages by six sizes give 12 rows, with names such as "360x720 vi".
        for (const char *language : {"vi", "en"}) {
            for (const QSize size : {QSize(360, 720), QSize(599, 800), QSize(750, 720), QSize(900, 800), QSize(1280, 720), QSize(1600, 900)}) {
                const QString name = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(language);
                QTest::newRow(qPrintable(name)) << size << QString::fromLatin1(language);
            }
        }
    }
    void supportCardNoticeAndLinksKeepTheirRoom()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        ProviderContainer &c = f->container();
        // Language, sign-out reason and status are all set before start(), so the root comes up
        // with them in place. Without the reason the notice check further down has nothing to
        // find.
        runTask(setAppLocale(c, AppLocale(language)));
        c.notifier(lastSignOutReasonProvider).set(QStringLiteral("SESSION_REVOKED"));
        c.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        AppRoot &root = f->start();
        root.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTRY_COMPARE(f->location(), QStringLiteral("/login"));
        QTRY_VERIFY(root.findChild<SignInPage *>());
        auto *page = root.findChild<SignInPage *>();
        QTRY_COMPARE(page->size(), size);

        // The contacts load, then everything settles.
        const auto card = [page] {
            // The contacts may appear under either of two object names. The strip is tried when
            // the card is absent or hidden, and null comes back until one of them is visible,
            // which is what the wait below polls for.
            QWidget *found = page->findChild<QWidget *>(QStringLiteral("support-contact-card"));
            if (!found || !found->isVisible())
                found = page->findChild<QWidget *>(QStringLiteral("support-contact-strip"));
            return found && found->isVisible() ? found : nullptr;
        };
        QTRY_VERIFY(card());
        // The page settles its arrangement after the window's first resize:
        // what counts is the layout it settles in.
        const auto problem = [page, &card]() -> QString {
            // The widgets are looked up again on each poll, so a change between card and strip
            // while the page settles is picked up.
            QWidget *support = card();
            QWidget *form = page->findChild<QWidget *>(QStringLiteral("login-form"));
            if (!support || !form || !form->isVisible())
                return QStringLiteral("no form or support card shown");

            // The card never covers the form, nor the part of it that scrolls.
            if (rectIn(support, page).intersects(rectIn(form, page)))
                return QStringLiteral("the support card lies over the form");
            if (rectIn(support, page).intersects(shownRectIn(form, page)))
                return QStringLiteral("the support card covers the form");

            // Nothing in the card is cut: the e-mail, the phone, the hours.
            for (const QLabel *label : support->findChildren<QLabel *>()) {
                if (!label->isVisible())
                    continue;
                if (const QString cut = labelCut(label); !cut.isEmpty())
                    return cut;
            }
            for (const ContactRow *row : support->findChildren<ContactRow *>()) {
                const QLabel *value = row->valueLabel();
                // The text is measured as a single line in the label's own font and compared with
                // the width inside its margins: 180 px of text in 170 px of room fails.
                if (QFontMetrics(value->font()).horizontalAdvance(value->text()) > value->contentsRect().width())
                    return value->text() + QStringLiteral(" does not fit on its line");
            }
            // The hours label is optional, and without it this check is skipped. When present it
            // must fit on one line, so a wrapped text fails even if all of it is visible.
            if (auto *hours = support->findChild<QLabel *>(QStringLiteral("support-contact-hours"))) {
                if (QFontMetrics(hours->font()).horizontalAdvance(hours->text()) > hours->contentsRect().width())
                    return hours->text() + QStringLiteral(" wraps");
            }

            // The session-ended notice shows every line of its text.
            auto *notice = page->findChild<AppNoticeBanner *>(QStringLiteral("login-forced-logout-reason"));
            if (!notice || !notice->isVisible())
                return QStringLiteral("no session-ended notice");
            for (const QLabel *label : notice->findChildren<QLabel *>()) {
                if (const QString cut = labelCut(label); !cut.isEmpty())
                    return cut;
            }
            if (rectIn(notice, page).bottom() > rectIn(form, page).bottom())
                return QStringLiteral("the notice runs out of the form");

            // "Remember account" and "Forgot password?" keep a gap between them.
            QWidget *remember = page->findChild<QWidget *>(QStringLiteral("login-ghi-nho"));
            QWidget *forgot = page->findChild<QWidget *>(QStringLiteral("login-quen-mat-khau"));
            if (!remember || !forgot)
                return QStringLiteral("no remember box or forgot link");
            // Both rectangles are mapped to the page, so they compare correctly whatever the
            // widgets' parents are.
            const QRect r = rectIn(remember, page);
            const QRect g = rectIn(forgot, page);
            if (remember->width() < remember->sizeHint().width() || forgot->width() < forgot->sizeHint().width())
                return QStringLiteral("remember box or forgot link squeezed");
            // The gap only counts while the link starts above the box's bottom edge; a link placed
            // underneath may sit at any horizontal position. QRect::right() is the last pixel
            // inside, so with the box ending at 139, a link at 152 passes (13) and one at 151
            // fails (12).
            if (g.top() < r.bottom() && g.left() - r.right() <= 12)
                return QStringLiteral("remember and forgot %1 px apart").arg(g.left() - r.right());
            // This still catches a link whose top row is exactly the box's bottom row: the test
            // above uses a strict comparison and lets that case through.
            if (g.intersects(r))
                return QStringLiteral("remember and forgot overlap");
            return {};
        };
        QTRY_VERIFY2(problem().isEmpty(), qPrintable(problem()));
    }

    // The brand pane beside the sign-in and sign-up forms shows every line
    // of its headline and steps whole, in both languages, also after the
    // language was switched on the page.
    void sidePaneShowsItsLinesWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("language");
        // Two paths, four sizes and four language pairs give 32 rows. Equal pairs check the page
        // as first shown, unequal ones check it after a switch, as in "/login 900x640 en>vi".
        for (const char *path : {"/login", "/register"}) {
            for (const QSize size : {QSize(900, 640), QSize(1000, 700), QSize(1280, 800), QSize(1600, 1000)}) {
                for (const auto &[first, language] : {std::pair{"vi", "vi"}, std::pair{"en", "en"}, std::pair{"en", "vi"},
                                                      std::pair{"vi", "en"}}) {
                    const QString name = QStringLiteral("%1 %2x%3 %4>%5")
                                             .arg(QLatin1String(path))
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(QLatin1String(first), QLatin1String(language));
                    QTest::newRow(qPrintable(name)) << QString::fromLatin1(path) << size << QString::fromLatin1(first)
                                                    << QString::fromLatin1(language);
                }
            }
        }
    }
    void sidePaneShowsItsLinesWhole()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QString, first);
        QFETCH(QString, language);
        ProviderContainer &c = f->container();
        runTask(setAppLocale(c, AppLocale(first)));
        c.notifier(authStatusProvider).set(AuthStatus::unauthenticated);
        AppRoot &root = f->start();
        root.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QTRY_COMPARE(f->location(), QStringLiteral("/login"));
        // A signed-out start lands on /login, so the sign-up rows navigate from there.
        if (path != f->location())
            root.router().go(path);
        QTRY_COMPARE(f->location(), path);
        // The casts give both branches the common type QWidget *, which the conditional needs.
        QWidget *page = path == u"/login" ? static_cast<QWidget *>(root.findChild<SignInPage *>())
                                          : static_cast<QWidget *>(root.findChild<SignUpScreen *>());
        QVERIFY(page);
        QTRY_COMPARE(page->size(), size);
        // The switch comes once the page is up and sized, and the same page pointer is used
        // afterwards, so the page has to survive it and change its texts in place.
        if (language != first)
            runTask(setAppLocale(c, AppLocale(language)));
        const bool signIn = path == u"/login";
        // Only the opening words are matched, chosen by the final language and the page: /register
        // ending in "en" expects "Open your".
        const QString headline = language == u"vi" ? (signIn ? QStringLiteral("Vận hành") : QStringLiteral("Mở quán"))
                                                    : (signIn ? QStringLiteral("Run your") : QStringLiteral("Open your"));

        const auto problem = [page, &headline]() -> QString {
            AuthSidePanel *panel = nullptr;
            // Hidden panels are passed over; if several are visible, the last one found is
            // measured.
            for (AuthSidePanel *candidate : page->findChildren<AuthSidePanel *>())
                if (candidate->isVisible())
                    panel = candidate;
            if (!panel)
                return QStringLiteral("no side pane shown");
            const QRect viewport = rectIn(panel->linesArea()->viewport(), page);
            bool headlineSeen = false;
            int shown = 0;
            for (const QLabel *label : panel->linesArea()->widget()->findChildren<QLabel *>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                ++shown;
                headlineSeen = headlineSeen || label->text().startsWith(headline);
                if (const QString cut = labelCut(label); !cut.isEmpty())
                    return cut;
                // A label can be whole in itself and still be clipped by the scroll area, so its
                // right edge is held against the viewport's. Height is not checked here, since the
                // lines may scroll.
                if (rectIn(label, page).right() > viewport.right())
                    return QStringLiteral("'%1' runs out of the pane").arg(label->text());
            }
            if (!headlineSeen)
                return QStringLiteral("no headline in this language");
            // Requiring three non-empty visible labels keeps a nearly empty pane from passing just
            // because nothing in it is cut.
            if (shown < 3)
                return QStringLiteral("only %1 lines shown").arg(shown);
            return {};
        };
        QTRY_VERIFY2(problem().isEmpty(), qPrintable(problem()));
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in this source file and not in
// a header.
QUOVEN_TEST(SignInLayoutTest)
#include "SignInLayoutTest.moc"
