#include "support/RoomCheck.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "ui/ReportTable.h"

#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;

using Spans = QList<QPair<int, int>>;
Q_DECLARE_METATYPE(Spans)

// The kit's table columns: how they share a table's width, and a table of
// widget rows whose headings and cells each keep their room.
class TableColumnsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("flexes");
        QTest::addColumn<QList<int>>("floors");
        QTest::addColumn<Spans>("spans");
        // 4 across, 10 apart: 228 leaves 210 for two columns.
        QTest::newRow("by flexes, 10 apart") << 228 << QList<int>{1, 1} << QList<int>{} << Spans{{4, 105}, {119, 105}};
        QTest::newRow("floors under the shares change nothing")
            << 228 << QList<int>{1, 1} << QList<int>{20, 20} << Spans{{4, 105}, {119, 105}};
        // 110 by 1:3 gives the first 27.5, below its 60: it keeps 60.
        QTest::newRow("a floor taken from the column with room")
            << 128 << QList<int>{1, 3} << QList<int>{60, 0} << Spans{{4, 60}, {74, 50}};
        // 60 and 40 in 50: the wider gives way, to 25 each.
        QTest::newRow("floors that do not fit: the widest give way")
            << 68 << QList<int>{1, 1} << QList<int>{60, 40} << Spans{{4, 25}, {39, 25}};
        // 300, 40 and 30 in 142 (170 less the pads and gaps): the long name
        // gets what the other two leave.
        QTest::newRow("a long name gives way to the headings")
            << 170 << QList<int>{4, 1, 1} << QList<int>{300, 40, 30} << Spans{{4, 72}, {86, 40}, {136, 30}};
        // 73 in three: the edges round, the columns fill it.
        QTest::newRow("rounded edge by edge") << 101 << QList<int>{1, 1, 1} << QList<int>{}
                                              << Spans{{4, 24}, {38, 25}, {73, 24}};
        QTest::newRow("narrower than its gaps") << 10 << QList<int>{1, 1} << QList<int>{} << Spans{{4, 0}, {14, 0}};
    }
    void columnsShareTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, flexes);
        QFETCH(QList<int>, floors);
        QFETCH(Spans, spans);
        QCOMPARE(tableColumnSpans(width, flexes, floors), spans);
    }

    // Headings longer than their column's share ("Scheduled / Present" in a
    // column of weight 2 of 23) keep their line while the other columns
    // have room to give, and the rows' cells line up under them.
    void rowsShareTheirFloors()
    {
        QWidget table;
        auto *lines = new QVBoxLayout(&table);
        lines->setContentsMargins(0, 0, 0, 0);
        const QList<int> flexes{8, 1, 1};
        auto *header = new TableRowBox({tableHeaderCell(QStringLiteral("Shift")),
                                        tableHeaderCell(QStringLiteral("Scheduled / Present"), true),
                                        tableHeaderCell(QStringLiteral("Cancelled"), true)},
                                       flexes);
        auto *row = new TableRowBox({new StyledLabel(QStringLiteral("Ca sáng"), true, Qt::black),
                                     new StyledLabel(QStringLiteral("112 / 112"), false, Qt::black, true),
                                     new StyledLabel(QStringLiteral("25"), false, Qt::black, true)},
                                    flexes);
        lines->addWidget(header);
        lines->addWidget(row);
        TableRowBox::shareColumnFloors({header, row});
        QVERIFY(showWindow(table, QSize(600, 200)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget *line : {static_cast<QWidget *>(header), static_cast<QWidget *>(row)}) {
            const QString fault = roomFaultIn(line);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        const QList<QLabel *> heads = header->findChildren<QLabel *>();
        const QList<QLabel *> cells = row->findChildren<QLabel *>();
        QCOMPARE(heads.size(), 3);
        QCOMPARE(cells.size(), 3);
        for (qsizetype i = 0; i < heads.size(); ++i)
            QCOMPARE(cells.at(i)->geometry().left(), heads.at(i)->geometry().left());
    }
};

QUOVEN_TEST(TableColumnsTest)

#include "TableColumnsTest.moc"
