/*
 * Lays out a wrapping row and a notice banner at fixed sizes and reads back geometry, palette and
 * pixels. The wrapping check is data-driven: its _data slot supplies an alignment and the expected
 * x positions. The banner check builds settings, sizes the widget from them, then grabs a picture
 * of it.
 */
#include "support/TestRegistry.h"
#include "ui/AppNoticeBanner.h"
#include "ui/WrapLayout.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QTest>

using namespace quoven;

// The kit's options for a dialog's warning note and a right-aligned row of
// actions that wraps.
class KitLayoutOptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrappedLinesAlign_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QList<int>>("xs");
        // 100-wide items, 8 apart, in 250: two on the first line, one below.
        QTest::newRow("left") << false << QList<int>{0, 108, 0};
        // Two items take 100 + 8 + 100 = 208 of 250, so the line shifts by 42; the lone third item
        // starts at 250 - 100 = 150.
        QTest::newRow("right") << true << QList<int>{42, 150, 150};
    }
    void wrappedLinesAlign()
    {
        QFETCH(bool, right);
        QFETCH(QList<int>, xs);
        QWidget row;
        auto *wrap = new WrapLayout(8, &row);
        if (right)
            wrap->setLineAlignment(Qt::AlignRight);
        QList<QWidget *> items;
        for (int i = 0; i < 3; ++i) {
            auto *item = new QWidget;
            item->setFixedSize(100, 30);
            wrap->addWidget(item);
            items << item;
        }
        wrap->setGeometry(QRect(0, 0, 250, wrap->heightForWidth(250)));
        // Two lines of 30 with 8 between give 68, and the second line starts at 30 + 8 = 38.
        QCOMPARE(wrap->heightForWidth(250), 68);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(items.at(i)->x(), xs.at(i));
        QCOMPARE(items.at(2)->y(), 38);
    }

    void outlinedNote()
    {
        AppNoticeBanner::Settings settings =
            noticeSettings(QStringLiteral("Còn kỳ lương chưa chốt: Kỳ 3/2025."), AppNoticeTone::warning, QStringLiteral("note"));
        settings.outlined = true;
        AppNoticeBanner note(settings);
        // heightForWidth gives -1 when height does not depend on width; 60 then stands in.
        note.resize(300, note.heightForWidth(300) > 0 ? note.heightForWidth(300) : 60);
        QCOMPARE(note.layout()->contentsMargins(), QMargins(10, 10, 10, 10));
        auto *icon = note.findChild<QLabel *>(QStringLiteral("notice-icon"));
        QVERIFY(icon);
        QCOMPARE(icon->size(), QSize(16, 16));
        QCOMPARE(note.messageLabel()->palette().color(QPalette::WindowText), QColor(0x936402));
        QCOMPARE(note.messageLabel()->textFormat(), Qt::PlainText);
        // The amber border on the left edge, the light fill inside.
        const QImage picture = note.grab().toImage();
        const QColor edge = picture.pixelColor(0, picture.height() / 2);
        // x = 4 lies within the 10 px margin, so neither icon nor text can cover the sampled
        // pixel.
        const QColor inside = picture.pixelColor(4, picture.height() / 2);
        QVERIFY2(edge.red() > edge.blue() + 80, qPrintable(edge.name()));
        QCOMPARE(inside, note.tint());
    }
};

QUOVEN_TEST(KitLayoutOptionsTest)
#include "KitLayoutOptionsTest.moc"
