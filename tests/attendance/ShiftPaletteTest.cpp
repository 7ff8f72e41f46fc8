/*
 * Checks the rules that give a shift template its colour and those that read its start and end
 * times. A readable colour text decides the palette index; without one the folded name does, and
 * the tables cover both routes and the change from one to the other. Further tests cover writing
 * palette colours as text, the Lab conversion and picking a free colour. A _data() function fills
 * the rows for the test of the same name, which Qt Test runs once per row.
 */
#include "attendance/ShiftPalette.h"
#include "attendance/ShiftTemplates.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quoven;

namespace {

// Sets just the fields the nextFreeColour() rows describe; the rest keep their defaults. An empty
// colour is passed on as it is, which leaves the choice to the name.
ShiftTemplate paletteTemplate(const QString &name, const QString &colour, bool active = true)
{
    ShiftTemplate t;
    t.name = name;
    t.color = colour;
    t.isActive = active;
    return t;
}

}  // namespace

// The shift colours are pure functions: the same template is drawn in the
// same colour on every PC, so each rule is pinned by a table.
class ShiftPaletteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesWithoutAColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folded");
        QTest::addColumn<int>("index");
        QTest::newRow("Sáng") << QStringLiteral("Sáng") << QStringLiteral("sang") << 2;
        QTest::newRow("Chiều") << QStringLiteral("Chiều") << QStringLiteral("chieu") << 0;
        QTest::newRow("Tối") << QStringLiteral("Tối") << QStringLiteral("toi") << 2;
        QTest::newRow("Ca sáng") << QStringLiteral("Ca sáng") << QStringLiteral("ca sang") << 5;
        // Here the accented letter is a plain a followed by the combining accent U+0301; it must
        // fold to the same text and index as the single letter in the first row.
        QTest::newRow("decomposed") << QStringLiteral("Sa\u0301ng") << QStringLiteral("sang") << 2;
        // Unicode does not decompose đ into d and a mark, so dropping accents alone would leave it
        // unchanged; it needs a rule of its own.
        QTest::newRow("đ and upper case") << QStringLiteral("ĐÊM") << QStringLiteral("dem") << 4;
        // 1000003, not 1000000: the two give different colours here.
        QTest::newRow("long name") << QStringLiteral("Ca sáng buổi tối") << QStringLiteral("ca sang buoi toi") << 5;
        // A letter outside the basic plane is one code point, not two halves.
        QTest::newRow("surrogate pair") << QStringLiteral("a\U0001D49Cb") << QStringLiteral("a\U0001D49Cb") << 0;
        QTest::newRow("empty") << QString() << QString() << 0;
    }
    void namesWithoutAColour()
    {
        QFETCH(QString, name);
        QFETCH(QString, folded);
        QFETCH(int, index);
        // The folded text is compared first, so a failure tells a folding error from an index
        // error.
        QCOMPARE(foldVietnameseLowercase(name), folded);
        QCOMPARE(shiftColourIndex(name, std::nullopt), index);
        // A colour text that cannot be read counts the same as no colour.
        QCOMPARE(shiftColourIndex(name, QStringLiteral("not a colour")), index);
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("index");  // -1: no index, the name decides
        QTest::newRow("palette blue") << QStringLiteral("#2563EB") << 0;
        QTest::newRow("lower case") << QStringLiteral("#2563eb") << 0;
        QTest::newRow("without #") << QStringLiteral("2563EB") << 0;
        QTest::newRow("blanks around") << QStringLiteral("  #2563EB ") << 0;
        QTest::newRow("emerald") << QStringLiteral("#10B981") << 2;
        QTest::newRow("amber") << QStringLiteral("#F59E0B") << 1;
        QTest::newRow("red") << QStringLiteral("#EF4444") << 4;
        // A colour need not be in the palette to get an index: black and white both land on 5,
        // whose own text is #0891B2.
        QTest::newRow("black") << QStringLiteral("#000000") << 5;
        QTest::newRow("white") << QStringLiteral("#FFFFFF") << 5;
        // The short CSS form is not expanded to six digits.
        QTest::newRow("three digits") << QStringLiteral("#FFF") << -1;
        QTest::newRow("two #") << QStringLiteral("##2563EB") << -1;
        QTest::newRow("not hexadecimal") << QStringLiteral("#12345G") << -1;
        // A number reader would take these; a colour text is six digits.
        QTest::newRow("sign") << QStringLiteral("+12345") << -1;
        QTest::newRow("0x") << QStringLiteral("0x1234") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    // Checks the reader alone, then the whole choice. The emerald row and the fallback both give 2
    // in the second check, so the first one is what tells them apart.
    void colourTexts()
    {
        QFETCH(QString, colour);
        QFETCH(int, index);
        const std::optional<int> found = hexToPaletteIndex(colour);
        QCOMPARE(found.value_or(-1), index);
        // Without an index the name decides ("Chiều" gives 0, "Sáng" 2).
        QCOMPARE(shiftColourIndex(QStringLiteral("Sáng"), colour), index < 0 ? 2 : index);
    }

    // Each palette entry has to survive the trip to text and back to its own index. Two entries
    // with the same colour would break this, since one text cannot give two indexes.
    void everyWrittenColourReadsBack()
    {
        for (int i = 0; i < shiftPaletteSize; ++i) {
            QCOMPARE(hexToPaletteIndex(paletteColourText(i)), std::optional<int>(i));
            // The name must not matter here, because the colour text is readable.
            QCOMPARE(shiftPaletteEntry(QStringLiteral("any"), paletteColourText(i)), shiftPaletteAt(i));
        }
        QCOMPARE(paletteColourText(0), QStringLiteral("#2563EB"));
        // Indexes past the end wrap around: with six entries, 7 becomes 7 - 6 = 1.
        QCOMPARE(paletteColourText(7), QStringLiteral("#CA8A04"));
        QCOMPARE(paletteColourText(5), QStringLiteral("#0891B2"));
    }

    void labOfKnownColours()
    {
        const LabColour white = rgbToLab(0xFFFFFF);
        // White has lightness 100 and zero a and b. The tolerances leave room for the rounded
        // constants of the conversion; black needs far less, as its channels are all 0.
        QVERIFY(qAbs(white.l - 100.0) < 0.01);
        QVERIFY(qAbs(white.a) < 0.05 && qAbs(white.b) < 0.05);
        const LabColour black = rgbToLab(0x000000);
        QVERIFY(qAbs(black.l) < 1e-9);
        // Qt's fuzzy comparison of doubles leaves no room around 0, so the distance must be
        // exactly 0.
        QCOMPARE(labDistance(0x2563EB, 0x2563EB), 0.0);
        // sRGB has a straight part up to about 0.04045. 10 / 255 is about 0.0392, so it is divided
        // by 12.92, while 11 (about 0.0431) would already be on the power curve.
        QVERIFY(qAbs(srgbToLinear(10) - 10 / 255.0 / 12.92) < 1e-12);
    }

    // Each template written "name|colour|active" (active: 1 or 0).
    void nextFreeColour_data()
    {
        QTest::addColumn<QStringList>("templates");
        QTest::addColumn<int>("index");
        QTest::newRow("none") << QStringList{} << 0;
        // A takes 0 and B takes 1 by colour; Sáng has no colour and takes 2 by its name, so 3 is
        // the first free index.
        QTest::newRow("0, 1, 2 by colour and name")
            << QStringList{QStringLiteral("A|#2563EB|1"), QStringLiteral("B|#CA8A04|1"), QStringLiteral("Sáng||1")} << 3;
        // A would hold 0 if it were active; ignored, it leaves 0 free.
        QTest::newRow("inactive ignored") << QStringList{QStringLiteral("A|#2563EB|0"), QStringLiteral("B|#CA8A04|1")} << 0;
        QStringList all;
        for (int i = 0; i < shiftPaletteSize; ++i)
            all.append(QStringLiteral("%1|%2|1").arg(i).arg(paletteColourText(i)));
        // With nothing free the answer is 0 again, so the index alone does not tell a full palette
        // from an empty list.
        QTest::newRow("all six") << all << 0;
    }
    void nextFreeColour()
    {
        QFETCH(QStringList, templates);
        QFETCH(int, index);
        QList<ShiftTemplate> list;
        for (const QString &entry : std::as_const(templates)) {
            // split() keeps empty parts, so "Sáng||1" still gives three and at(2) is valid.
            const QStringList parts = entry.split(u'|');
            list.append(paletteTemplate(parts.at(0), parts.at(1), parts.at(2) == u"1"));
        }
        QCOMPARE(nextFreeShiftColour(list), index);
    }

    void overnight_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("overnight");
        // A shift is overnight when its end is earlier than its start; equal times, as in the next
        // row, do not count.
        QTest::newRow("22:00-06:00") << QStringLiteral("22:00") << QStringLiteral("06:00") << true;
        QTest::newRow("07:00-07:00") << QStringLiteral("07:00") << QStringLiteral("07:00") << false;
        // Read as minutes: a missing leading zero is still a day shift.
        QTest::newRow("7:00-12:00") << QStringLiteral("7:00") << QStringLiteral("12:00") << false;
        // In minutes the end, 360, is earlier than the start, 1320. As text "22:00" sorts before
        // "6:00", and this would pass for a day shift.
        QTest::newRow("22:00-6:00") << QStringLiteral("22:00") << QStringLiteral("6:00") << true;
        // The opposite trap: 570 minutes is before 600, but as text "9:30" sorts after "10:00".
        QTest::newRow("9:30-10:00") << QStringLiteral("9:30") << QStringLiteral("10:00") << false;
        // Unreadable times fall back to comparing the texts.
        QTest::newRow("unreadable") << QStringLiteral("b") << QStringLiteral("a") << true;
    }
    void overnight()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, overnight);
        ShiftTemplate t;
        t.startTime = start;
        t.endTime = end;
        QCOMPARE(isOvernightTemplate(t), overnight);
    }

    void timesSavedReadable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no leading zero") << QStringLiteral("7:00") << QStringLiteral("07:00");
        QTest::newRow("as wanted") << QStringLiteral(" 22:30 ") << QStringLiteral("22:30");
        // An impossible hour is kept as typed, neither clamped nor cleared.
        QTest::newRow("hour out of range") << QStringLiteral("25:00") << QStringLiteral("25:00");
        // Text that is no time loses its outer blanks and is otherwise kept.
        QTest::newRow("not a time") << QStringLiteral(" sáng ") << QStringLiteral("sáng");
    }
    void timesSavedReadable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(normalisedShiftTime(typed), saved);
    }
};

QUOVEN_TEST(ShiftPaletteTest)
#include "ShiftPaletteTest.moc"
