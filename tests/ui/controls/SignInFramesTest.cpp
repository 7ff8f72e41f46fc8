/*
 * Checks the language toggle, the notice banner and the sign-in frames through what they show and
 * where they place things. Tests that need a ProviderContainer build it over fake platform
 * services, declared first so that they outlive it, and a language choice is read back from the
 * fake secure store. The frame tests pick a window size and body heights that either overflow or
 * leave room to spare, then look at scroll ranges and positions. The banner tests need neither a
 * container nor a shown window.
 */
#include "ControlsSupport.h"
#include "support/TestRegistry.h"
#include "support/fakes/FakeSecureStore.h"
#include "ui/AppNoticeBanner.h"
#include "ui/AuthFrames.h"
#include "ui/LanguageToggle.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace quoven;

namespace {

// Only the minimum is set: a layout may stretch the widget but not squeeze it below the height,
// which is what forces a scroll area to scroll. It is returned without a parent.
QWidget *formOfHeight(int height)
{
    auto *form = new QWidget;
    form->setMinimumHeight(height);
    return form;
}

}  // namespace

// The language toggle, the sign-in frames and the notice banner.
class SignInFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toggleSwitchesToEnglishAndStoresIt()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform));
        LanguageToggle toggle(container);
        QVERIFY(test::showForInput(toggle, toggle.sizeHint()));
        // The label names the language in use, not the one a click would switch to, so it reads
        // Vietnamese before the click and English after it.
        QCOMPARE(toggle.shownText(), QStringLiteral("Tiếng Việt"));
        QVERIFY(toggle.height() >= 44);
        QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.rect().center());
        QCOMPARE(toggle.shownText(), QStringLiteral("English"));
        QVERIFY(!appTextsOf(container).isVietnamese());
        // The label changes at once but the stored value may arrive later, so this polls. Nothing
        // stored yet reads as an empty string, which simply keeps the poll going.
        QTRY_COMPARE(platform.secureStore->stored(QStringLiteral("app_locale")).value_or(QString()),
                     QStringLiteral("en"));
    }

    void toggleFromStoredEnglishGoesBackToVietnamese()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform, AppLocale(u"en")));
        LanguageToggle toggle(container);
        // Shares the container but is neither shown nor clicked, so its text can change only
        // through the shared language.
        LanguageToggle another(container);
        QVERIFY(test::showForInput(toggle, toggle.sizeHint()));
        QCOMPARE(toggle.shownText(), QStringLiteral("English"));
        toggle.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&toggle, Qt::Key_Space);
        QCOMPARE(toggle.shownText(), QStringLiteral("Tiếng Việt"));
        QCOMPARE(another.shownText(), QStringLiteral("Tiếng Việt"));  // the whole app follows
        QTRY_COMPARE(platform.secureStore->stored(QStringLiteral("app_locale")).value_or(QString()),
                     QStringLiteral("vi"));
    }

    void noticeWeights_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("messageWeight");
        // Without a title the message carries the notice alone and is semi-bold; under a bold
        // title it drops to normal weight.
        QTest::newRow("without title") << QString() << int(QFont::DemiBold);
        QTest::newRow("with title") << QStringLiteral("Tạm ngưng nhận đơn") << int(QFont::Normal);
    }
    void noticeWeights()
    {
        QFETCH(QString, title);
        QFETCH(int, messageWeight);
        AppNoticeBanner::Settings settings;
        // The tags are deliberate: with the plain text format checked below they appear as typed
        // instead of turning into italics.
        settings.message = QStringLiteral("<i>Máy chủ</i> bảo trì lúc 22:00");
        settings.title = title;
        settings.tone = AppNoticeTone::warning;
        settings.key = QStringLiteral("login-account-deleted");
        AppNoticeBanner banner(settings);
        QCOMPARE(banner.objectName(), QStringLiteral("login-account-deleted"));
        QCOMPARE(int(banner.messageLabel()->font().weight()), messageWeight);
        QCOMPARE(banner.messageLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(banner.messageLabel()->palette().color(QPalette::WindowText), QColor(0x936402));
        if (!title.isEmpty()) {
            QCOMPARE(banner.titleLabel()->textFormat(), Qt::PlainText);
            QCOMPARE(int(banner.titleLabel()->font().weight()), int(QFont::Bold));
        } else {
            QVERIFY(!banner.titleLabel());
        }
        // The tone's accent at 10 % (alpha 26) over white.
        QCOMPARE(banner.tint(), QColor(0xFA, 0xF3, 0xE5));
    }

    void noticeToneTable()
    {
        // Accent and text are separate colours of one tone, as the two error lines show. The
        // warning tone is covered through the banner above.
        QCOMPARE(noticeToneColours(AppNoticeTone::error).accent, QColor(0xDD6B52));
        QCOMPARE(noticeToneColours(AppNoticeTone::error).text, QColor(0xB23325));
        QCOMPARE(noticeToneColours(AppNoticeTone::success).icon, AppIcon::check);
        QCOMPARE(noticeToneColours(AppNoticeTone::brand).text, QColor(0x0B5C61));
        QCOMPARE(noticeToneColours(AppNoticeTone::neutral).text, QColor(0x576862));
        QCOMPARE(noticeToneColours(AppNoticeTone::info).accent, QColor(0x2563EB));
    }

    void wideFrameScrollsWhenShort()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform));
        AuthCardFrame::Settings settings;
        settings.subtitle = QStringLiteral("Cổng chủ quán");
        // A 700 high body cannot fit a 500 high window, so the scroll bar must have a range.
        settings.body = formOfHeight(700);
        settings.footer = formOfHeight(40);
        AuthCardFrame frame(container, settings);
        QVERIFY(test::showForInput(frame, QSize(900, 500)));
        QVERIFY(frame.scrollArea()->verticalScrollBar()->maximum() > 0);
        // The window is 900 wide, so this is the cap on the card's width at work and not a lack of
        // room.
        QVERIFY(frame.card()->width() <= 460);
    }

    void wideFrameCentresTheCardInATallWindow()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform));
        AuthCardFrame::Settings settings;
        settings.subtitle = QStringLiteral("Owner portal");
        settings.body = formOfHeight(200);
        auto *footer = formOfHeight(40);
        settings.footer = footer;
        AuthCardFrame frame(container, settings);
        QVERIFY(test::showForInput(frame, QSize(1000, 1400)));
        QCOMPARE(frame.scrollArea()->verticalScrollBar()->maximum(), 0);
        QWidget *content = frame.scrollArea()->widget();
        // Positions are taken in the scrolled content's coordinates, so the window frame and the
        // scroll position do not matter.
        const int cardTop = frame.card()->mapTo(content, QPoint(0, 0)).y();
        const int cardBottom = cardTop + frame.card()->height();
        const int footerTop = footer->mapTo(content, QPoint(0, 0)).y();
        // The extra height is spread above and below the header and card.
        QVERIFY(cardTop > 300);
        QVERIFY(footerTop - cardBottom > 300);
        // The point at y = height() is one past the footer's last row, so the gap below it is
        // exactly 28 with no off-by-one.
        QCOMPARE(footer->mapTo(content, QPoint(0, footer->height())).y(), content->height() - 28);
    }

    void narrowFrameMakesRoomForAKeyboard()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform));
        AuthCardFrame::Settings settings;
        settings.compact = true;
        settings.subtitle = QStringLiteral("Cổng chủ quán");
        settings.body = formOfHeight(300);
        AuthCardFrame frame(container, settings);
        QVERIFY(test::showForInput(frame, QSize(400, 700)));
        QVERIFY(frame.isCompact());
        const int before = frame.scrollArea()->widget()->layout()->contentsMargins().bottom();
        QCOMPARE(before, 20);
        frame.setKeyboardInset(260);
        // The inset is added to the resting margin and does not replace it: 20 + 260 = 280.
        QCOMPARE(frame.scrollArea()->widget()->layout()->contentsMargins().bottom(), 280);
    }

    void sidePanelScrollsItsLinesWhenShort()
    {
        test::FakePlatform platform = test::makeFakePlatformServices();
        ProviderContainer container(test::controlsOverrides(platform));
        QList<QWidget *> lines;
        // Eight lines of 90 need 720 before any spacing: too much for the 560 high panel, but
        // within the 1200 it is resized to below.
        for (int i = 0; i < 8; ++i)
            lines << formOfHeight(90);
        AuthSidePanel panel(container, lines);
        QVERIFY(test::showForInput(panel, QSize(520, 560)));
        QVERIFY(panel.linesScroll());
        QVERIFY(panel.linesArea()->verticalScrollBar()->maximum() > 0);
        // The language toggle sits in the bottom-right corner.
        const QRect toggle = panel.languageToggle()->geometry();
        // geometry() is in the coordinates of the toggle's parent, so this comparison relies on
        // the toggle being a direct child of the panel.
        QVERIFY(toggle.right() > panel.width() - 40 && toggle.bottom() > panel.height() - 30);
        panel.resize(520, 1200);
        QTRY_VERIFY(!panel.linesScroll());
        QCOMPARE(panel.linesArea()->verticalScrollBar()->maximum(), 0);
    }
};

QUOVEN_TEST(SignInFramesTest)
#include "SignInFramesTest.moc"
