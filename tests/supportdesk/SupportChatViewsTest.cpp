/*
 * Shows SupportComposer in a real window and compares what it exposes, paints and reports with the
 * state pushed into it; a last test paints one SupportMessageBubble straight into an image. Qt
 * Test calls init before and cleanup after each data row, so a row starts with a fresh NetFixture
 * and builds its own composer through make. State goes in by two routes, setText for the draft and
 * setInputs for the picture and the busy flags, and comes back through the send callback, which is
 * counted.
 */
#include "core/net/NetTestKit.h"
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/ui/SupportChatViews.h"
#include "support/ui/SupportMessageList.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/IconTextButton.h"
#include "ui/Icons.h"
#include "ui/ProgressRing.h"

#include <QPainter>
#include <QPlainTextEdit>

using namespace quoven;
using namespace quoven::test;

// The composer follows the screen's state: its send button, its attach
// button or ring, its length line and its height.
class SupportChatViewsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Declared after the fixture because it is built on the fixture's container: members are
    // destroyed in reverse order, so the composer goes first.
    std::unique_ptr<SupportComposer> composer;
    int sends = 0;

    void make(bool narrow)
    {
        SupportComposer::Callbacks callbacks;
        // Counts the presses the composer passes on, which is how a test tells a press that did
        // nothing from one that sent.
        callbacks.send = [this] { ++sends; };
        composer = std::make_unique<SupportComposer>(*f->container, narrow, callbacks);
        QVERIFY(showWindow(*composer, QSize(700, 300)));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // One test object serves all rows, so a press counted in an earlier row would otherwise
        // add to this one.
        sends = 0;
    }
    void cleanup()
    {
        // Same order as for the members: the composer must not outlive the container it was given.
        composer.reset();
        f.reset();
    }

    void sendFollowsTheState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("sending");
        QTest::addColumn<bool>("uploading");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("errorLine");
        QTest::newRow("text") << QStringLiteral("Xin chào") << QString() << false << false << true << false;
        // 4000 characters is the longest draft that can go out. At 4001 the button is disabled and
        // the error line appears, while a draft of spaces disables the button without an error.
        QTest::newRow("4000") << QString(4000, QLatin1Char('a')) << QString() << false << false << true << false;
        QTest::newRow("4001") << QString(4001, QLatin1Char('a')) << QString() << false << false << false << true;
        QTest::newRow("spaces") << QStringLiteral("  ") << QString() << false << false << false << false;
        // A picture makes an empty draft sendable.
        QTest::newRow("picture only") << QString() << QStringLiteral("http://127.0.0.1:1/a.png") << false << false
                                      << true << false;
        QTest::newRow("sending") << QStringLiteral("Xin chào") << QString() << true << false << false << false;
        QTest::newRow("uploading") << QStringLiteral("Xin chào") << QString() << false << true << false << false;
    }
    void sendFollowsTheState()
    {
        QFETCH(QString, text);
        QFETCH(QString, image);
        QFETCH(bool, sending);
        QFETCH(bool, uploading);
        QFETCH(bool, enabled);
        QFETCH(bool, errorLine);
        make(false);
        composer->setText(text);
        // The braces give the picture address, the sending flag and the uploading flag in that
        // order; the last flag stays false throughout these tests.
        composer->setInputs({image, sending, uploading, false});
        QCOMPARE(composer->sendButton()->isEnabled(), enabled);
        QCOMPARE(composer->textField()->shownError().has_value(), errorLine);
        // Attaching stays open while sending; the ring replaces it while uploading.
        QCOMPARE(composer->attachButton()->isVisible(), !uploading);
        QCOMPARE(composer->uploadRing()->isVisible(), uploading);
        QCOMPARE(composer->thumbnail()->isVisible(), !image.isEmpty());
        // Clicked in the disabled rows too: there the count must stay at 0, so the check covers
        // the press itself and not only the enabled flag.
        click(composer->sendButton());
        QCOMPARE(sends, enabled ? 1 : 0);
    }

    // The send button is an icon alone: the paper plane drawn in white on
    // the button, and its name and tooltip in the screen's language.
    void sendButtonIconAndName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sendingTip");
        QTest::newRow("vi") << "vi" << QStringLiteral("Gửi") << QStringLiteral("Đang gửi…");
        QTest::newRow("en") << "en" << QStringLiteral("Send") << QStringLiteral("Sending…");
    }
    void sendButtonIconAndName()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, sendingTip);
        // The language is settled before the composer is built, so its texts are the row's from
        // the start.
        settle(setAppLocale(f->container->notifier(appLocaleProvider), AppLocale(locale)));
        make(false);
        composer->setInputs({QString(), false, false, false});
        // A draft is needed to enable the button, the state in which its name, tooltip and pixels
        // are checked.
        composer->setText(QStringLiteral("Xin chào"));
        PrimaryButton *send = composer->sendButton();
        QVERIFY(send->isEnabled());
        QCOMPARE(send->icon(), std::optional<AppIcon>(AppIcon::send));
        QCOMPARE(send->accessibleName(), name);
        QCOMPARE(send->toolTip(), name);

        // What is painted: the icon's own shape, white, at the button's centre.
        const QImage shot = send->grab().toImage();
        const double dpr = shot.devicePixelRatio();
        // Made at the grab's own pixel ratio, so that both images count in device pixels and can
        // be compared one to one.
        const QImage glyph = appIconPixmap(AppIcon::send, 18, Qt::white, dpr).toImage();
        // Centres the glyph in the grab: a shot 80 pixels wide and a glyph 18 wide give x = (80 -
        // 18) / 2 = 31.
        const QPoint origin((shot.width() - glyph.width()) / 2, (shot.height() - glyph.height()) / 2);
        int inked = 0;
        int white = 0;
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                // Soft edge pixels mix with the button's colour and would not come out white, so
                // only those with an alpha of 250 or more are compared.
                if (qAlpha(glyph.pixel(x, y)) < 250)
                    continue;
                ++inked;
                const QColor seen = shot.pixelColor(origin + QPoint(x, y));
                white += seen.red() > 230 && seen.green() > 230 && seen.blue() > 230 ? 1 : 0;
            }
        }
        // Without this an empty glyph would pass the next check as 0 >= 0.
        QVERIFY(inked > 40);
        // Nine tenths are enough: of 100 inked pixels 90 must be white, which leaves room for
        // small drawing differences.
        QVERIFY2(white >= inked * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(white).arg(inked)));

        // While a message goes out the tooltip says so; the name stays.
        composer->setInputs({QString(), true, false, false});
        QCOMPARE(send->toolTip(), sendingTip);
        QCOMPARE(send->accessibleName(), name);
    }

    void theBoxGrowsUpToItsLimit_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("limit");
        // The limit counts text lines, and a narrow composer gets fewer of them.
        QTest::newRow("wide") << false << 6;
        QTest::newRow("narrow") << true << 4;
    }
    void theBoxGrowsUpToItsLimit()
    {
        QFETCH(bool, narrow);
        QFETCH(int, limit);
        make(narrow);
        QPlainTextEdit *edit = composer->textField()->plainTextEdit();
        QVERIFY(edit);
        const int oneLine = edit->height();
        composer->setText(QStringLiteral("a\nb"));
        QVERIFY(edit->height() > oneLine);
        QStringList many;
        for (int i = 0; i < 12; ++i)
            many << QStringLiteral("dòng");
        // Twelve lines are more than either limit, so the height read next is the cap and not the
        // text's own height.
        composer->setText(many.join(QLatin1Char('\n')));
        const int tall = edit->height();
        const int line = edit->fontMetrics().lineSpacing();
        // The cap is the one-line height plus one line spacing for each further line. With 40 and
        // 20 pixels a limit of 6 gives 40 + 20 * 5 = 140, and 139 to 141 pass.
        QVERIFY2(tall <= oneLine + line * (limit - 1) + 1, qPrintable(QString::number(tall)));
        QVERIFY(tall >= oneLine + line * (limit - 1) - 1);
    }

    // A tall screenshot in a message shows from its top to its bottom.
    void aSentPictureIsShownWhole()
    {
        QImage tall(100, 600, QImage::Format_RGB32);
        tall.fill(Qt::green);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 100; ++x) {
                // Rows 0 to 199 become red and 400 to 599 blue, leaving green between. A picture
                // cropped to its middle would show green at its ends.
                tall.setPixelColor(x, y, Qt::red);
                tall.setPixelColor(x, 599 - y, Qt::blue);
            }
        SupportMessage message;
        message.id = QStringLiteral("m1");
        message.imageUrl = QStringLiteral("https://cdn.example/shot.png");
        message.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
        const AppLocalizationsVi texts;
        const SupportMessageBubble::Geometry g = SupportMessageBubble::layout(message, 600, texts);
        QVERIFY(!g.image.isEmpty());
        QImage row(600, g.height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels until it is filled.
        row.fill(Qt::white);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&row);
            SupportMessageBubble::paint(painter, row.rect(), message, &tall, false, texts);
        }
        const int x = g.image.center().x();
        // Sampled four pixels inside the edges given by layout, so the bands must reach both ends
        // of the rectangle while blending at the border does no harm.
        QCOMPARE(row.pixelColor(x, g.image.top() + 4), QColor(Qt::red));
        QCOMPARE(row.pixelColor(x, g.image.bottom() - 4), QColor(Qt::blue));
    }
};

QUOVEN_TEST(SupportChatViewsTest)
#include "SupportChatViewsTest.moc"
