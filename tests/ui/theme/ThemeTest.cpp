/*
 * Compares the built theme with its expected colours, sizes and fonts, then applies it to the
 * running application and looks at real widgets. Most checks read plain values from
 * buildAppTheme(). The last test changes the style, palette and font of the whole process and puts
 * them back at its end.
 */
#include "ui/theme/AppStyle.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Palette.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quoven;

class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accentSwatchMixesTowardBlackAndWhite()
    {
        // The shades fit mixes of 15, 30 and 38 percent towards black or white. In lighter, red
        // goes from 6 to 6 + 0.30 × 249 = 80.7, rounded to 81 or 0x51; in darker, green goes from
        // 122 to 122 × 0.70 = 85.4, giving 85 or 0x55.
        const AccentSwatch s = appAccentSwatch();
        QCOMPARE(s.darkest, QColor(0x044C51));
        QCOMPARE(s.darker, QColor(0x04555B));
        QCOMPARE(s.dark, QColor(0x05686E));
        QCOMPARE(s.normal, QColor(0x067A82));
        QCOMPARE(s.light, QColor(0x2B8E95));
        QCOMPARE(s.lighter, QColor(0x51A2A8));
        QCOMPARE(s.lightest, QColor(0x65ADB2));
        QCOMPARE(buildAppTheme().selection, s.normal);
    }

    void toggleTrackDarkensUnderThePointer_data()
    {
        QTest::addColumn<int>("states");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("resting") << 0 << QColor(0x1E9E6A);
        // A tenth darker than the resting fill: red 30 becomes 27, green 158 becomes 142 and blue
        // 106 becomes 95. Pressing gives the same fill as hovering, and focus alone changes
        // nothing.
        QTest::newRow("hovered") << int(InteractionState::hovered) << QColor(0x1B8E5F);
        QTest::newRow("pressed") << int(InteractionState::pressed) << QColor(0x1B8E5F);
        QTest::newRow("focused only") << int(InteractionState::focused) << QColor(0x1E9E6A);
    }
    void toggleTrackDarkensUnderThePointer()
    {
        QFETCH(int, states);
        QFETCH(QColor, fill);
        // The table carries the states as an int, with 0 for none, and they are turned back into
        // flags here.
        const TrackDecoration d = toggleTrackDecoration(InteractionStates::fromInt(states));
        QCOMPARE(d.fill, fill);
        QCOMPARE(d.radius, 999.0);
    }

    void typeRampUsesTheBundledFamily()
    {
        // The font files have to be registered before any family is resolved, or QFontInfo would
        // report whatever font the system puts in their place.
        QVERIFY(loadAppFonts());
        const AppTheme theme = buildAppTheme();
        const TypeRamp &r = theme.typeRamp;
        // Pairs a style of the ramp with its expected size, weight and line height. It points into
        // theme, which therefore has to stay alive through the loop.
        struct Expect
        {
            const TextStyle *style;
            double size;
            int weight;
            double lineHeightPx;
        };
        const Expect table[] = {{&r.display, 68, 600, 92},   {&r.titleLarge, 40, 600, 52}, {&r.title, 28, 600, 36},
                                {&r.subtitle, 20, 600, 28},  {&r.bodyLarge, 18, 500, 24},  {&r.bodyStrong, 14, 600, 20},
                                {&r.body, 14, 500, 20},      {&r.caption, 12, 500, 16}};
        for (const Expect &e : table) {
            QCOMPARE(e.style->size, e.size);
            QCOMPARE(e.style->weight, e.weight);
            QCOMPARE(e.style->lineHeightPx(), e.lineHeightPx);
            // Alpha 0xE4 is 228 of 255, so text is black at about 89 percent.
            QCOMPARE(e.style->colour, QColor(0, 0, 0, 0xE4));
            const QFont font = e.style->font();
            // The requested name has no spaces while the resolved one below has them, so the
            // second check cannot pass by merely echoing the request.
            QCOMPARE(font.family(), QStringLiteral("BeVietnamPro"));
            // The name resolves to the bundled files, not a system fallback.
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Be Vietnam Pro"));
            QCOMPARE(QFontInfo(font).pixelSize(), int(e.size));
        }
    }

    void dialogsAndButtonsLook()
    {
        const AppTheme theme = buildAppTheme();
        QCOMPARE(theme.dialogs.radius, 20.0);
        QCOMPARE(theme.dialogs.borderColour, QColor(0xE4ECEA));
        QCOMPARE(theme.dialogs.borderWidth, 1.5);
        // Alpha 0x14 is 20 of 255, a black shadow at about 8 percent.
        QCOMPARE(theme.dialogs.shadowColour, QColor(0, 0, 0, 0x14));
        QCOMPARE(theme.dialogs.shadowOffset, QPointF(0, 8));
        QCOMPARE(theme.dialogs.shadowBlur, 24.0);
        QCOMPARE(theme.dialogs.contentPadding, 24.0);
        QCOMPARE(theme.dialogs.title.size, 18.0);
        QCOMPARE(theme.dialogs.title.weight, 700);
        QCOMPARE(theme.dialogs.title.colour, QColor(0x0F211D));
        QCOMPARE(theme.buttons.radius, 999.0);
        QCOMPARE(theme.buttons.borderWidth, 1.5);
        QCOMPARE(theme.pageBackground, QColor(0xF4F7F6));
        QCOMPARE(theme.durations.faster.count(), 83);
        QCOMPARE(theme.durations.slow.count(), 358);
        QCOMPARE(theme.toggleDuration.count(), 320);
    }

    void standardWidgetsTakeTheTheme()
    {
        // The cast gives null if the process runs only a core application, which has no style,
        // palette or font to change.
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        QVERIFY(app);
        // Saved before the theme is applied, since applying it overwrites both for the whole
        // process.
        const QPalette paletteBefore = app->palette();
        const QFont fontBefore = app->font();
        applyAppTheme(*app, buildAppTheme());
        QVERIFY(qobject_cast<AppStyle *>(app->style()));
        QCOMPARE(app->palette().color(QPalette::Window), QColor(0xF4F7F6));
        QCOMPARE(app->palette().color(QPalette::Highlight), QColor(0x067A82));
        QCOMPARE(QFontInfo(app->font()).family(), QStringLiteral("Be Vietnam Pro"));

        QPushButton button(QStringLiteral("Lưu"));
        // The button is never shown, so no layout sizes it; grab() renders it at the size set
        // here.
        button.resize(button.sizeHint());
        QVERIFY(button.sizeHint().height() >= 36);
        // A pill: the corner lies outside the shape, the middle is white.
        const QImage image = button.grab().toImage();
        QVERIFY2(image.pixelColor(1, 1) != QColor(Qt::white), qPrintable(image.pixelColor(1, 1).name()));
        // Sampled 8 pixels above the centre, because at the centre itself a stroke of the label
        // could cover the white fill.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2 - 8), QColor(Qt::white));
        QLineEdit secret;
        secret.setEchoMode(QLineEdit::Password);
        // 0x2022 is the Unicode bullet, which the style must give for a password field in place of
        // the default character.
        QCOMPARE(app->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &secret), 0x2022);

        // Leave the process as the other tests expect it.
        app->setStyle(QStringLiteral("Fusion"));
        // The palette and font go back after the style, because changing the style can also change
        // the application's palette.
        app->setPalette(paletteBefore);
        app->setFont(fontBefore);
    }
};

QUOVEN_TEST(ThemeTest)
#include "ThemeTest.moc"
