/*
 * Checks the text rules that turn Vietnamese names into plain search text, initials, avatar
 * colours and store monograms. Most tests are pairs: the _data function fills a table of inputs
 * and expected results, and the slot of the same name runs once for each row. Several rows use
 * decomposed letters, a base letter followed by combining marks, because such input must give the
 * same result as the composed form or count as one character. The avatar colour test works
 * differently and computes the hash again for a long name.
 */
#include "support/TestRegistry.h"
#include "ui/Folding.h"
#include "ui/Initials.h"
#include "ui/StoreMonogram.h"

#include <QTest>

using namespace quoven;

// Folding, initials and monograms: the text rules behind search and avatars.
class FoldingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyVietnameseLetterFolds_data()
    {
        QTest::addColumn<QString>("forms");
        QTest::addColumn<QString>("plain");
        // Each pair holds the plain letter first and its accented forms second. Capitals stand
        // beside small letters, so folding must lower the case as well as drop the marks.
        const QList<QPair<const char16_t *, const char16_t *>> table = {
            {u"a", u"àáạảãâầấậẩẫăằắặẳẵÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ"},
            {u"e", u"èéẹẻẽêềếệểễÈÉẸẺẼÊỀẾỆỂỄ"},
            {u"i", u"ìíịỉĩÌÍỊỈĨ"},
            {u"o", u"òóọỏõôồốộổỗơờớợởỡÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ"},
            {u"u", u"ùúụủũưừứựửữÙÚỤỦŨƯỪỨỰỬỮ"},
            {u"y", u"ỳýỵỷỹỲÝỴỶỸ"},
            {u"d", u"đĐ"},
        };
        // The plain letters are ASCII, so Latin-1 keeps them intact as row names. newRow copies
        // the name, so the temporary may go.
        for (const auto &[plain, forms] : table)
            QTest::newRow(QString::fromUtf16(plain).toLatin1()) << QString::fromUtf16(forms) << QString::fromUtf16(plain);
    }
    void everyVietnameseLetterFolds()
    {
        QFETCH(QString, forms);
        QFETCH(QString, plain);
        for (QChar c : forms) {
            QCOMPARE(foldVietnamese(QString(c)), plain);
            // Typed decomposed (letter plus combining marks) folds the same.
            const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
            // đ has no canonical decomposition, so for the d row this is the same character again;
            // it folds through a mapping of its own, not by dropping a mark.
            QCOMPARE(foldVietnamese(decomposed), plain);
        }
    }

    void phrases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("tea") << QStringLiteral("Trà Sữa") << QStringLiteral("tra sua");
        QTest::newRow("capitals") << QStringLiteral("ĐẶNG") << QStringLiteral("dang");
        QTest::newRow("coffee") << QStringLiteral("Cà Phê Sữa Đá") << QStringLiteral("ca phe sua da");
        QTest::newRow("plain stays") << QStringLiteral("ca phe sua da") << QStringLiteral("ca phe sua da");
        QTest::newRow("empty") << QString() << QString();
        // № must survive as it is, and a compatibility decomposition would turn it into "No".
        QTest::newRow("other scripts kept") << QStringLiteral("Bánh 🍰 №1") << QStringLiteral("banh 🍰 №1");
    }
    void phrases()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldVietnamese(text), folded);
    }

    void initialsDifferOnPurpose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("avatar");
        // The two functions order the letters differently. initialsOf takes the last two words as
        // they stand, Văn An giving VA, while avatarInitials takes the last word and then the
        // first, An and Nguyễn giving AN.
        QTest::newRow("three words") << QStringLiteral("Nguyễn Văn An") << QStringLiteral("VA") << QStringLiteral("AN");
        QTest::newRow("one word") << QStringLiteral("An") << QStringLiteral("A") << QStringLiteral("A");
        QTest::newRow("lower case") << QStringLiteral("an") << QStringLiteral("A") << QStringLiteral("A");
        QTest::newRow("empty") << QString() << QStringLiteral("?") << QStringLiteral("?");
        QTest::newRow("spaces") << QStringLiteral("   ") << QStringLiteral("?") << QStringLiteral("?");
        QTest::newRow("two words, runs of space") << QStringLiteral(" Đỗ \t  minh ") << QStringLiteral("ĐM")
                                                  << QStringLiteral("MĐ");
        QTest::newRow("decomposed letter is one character")
            << QStringLiteral("E\u0301lan Bảo") << QStringLiteral("E\u0301B") << QStringLiteral("BE\u0301");
    }
    void initialsDifferOnPurpose()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(QString, avatar);
        QCOMPARE(initialsOf(name), initials);
        QCOMPARE(avatarInitials(name), avatar);
    }

    void avatarColourHashesTheTrimmedLowerCaseName()
    {
        QCOMPARE(avatarColour(QStringLiteral("An")), avatarColour(QStringLiteral("an ")));
        // h("an") = 97 × 31 + 110 = 3117, entry 3117 mod 8 = 5.
        QCOMPARE(avatarColour(QStringLiteral("an")), QColor(0x7A, 0x3B, 0x3B));
        // An empty name hashes to 0 and so takes entry 0, the first colour of the list below.
        QCOMPARE(avatarColour(QString()), QColor(0x1F, 0x6F, 0x5C));
        // A long name keeps the hash within 31 bits.
        const QString longName(500, u'ữ');
        // The expected hash, worked out one UTF-16 unit at a time. With h below 2^31 a step stays
        // under 2^36, so the 64-bit sum can't overflow before it is reduced.
        quint64 h = 0;
        for (QChar c : longName)
            h = (h * 31 + c.unicode()) % (quint64(1) << 31);
        // The order matters, as the hash modulo 8 is the index: entry 5 is the colour expected for
        // "an" above.
        static const QColor colours[] = {QColor(0x1F, 0x6F, 0x5C), QColor(0x2A, 0x5D, 0x9F), QColor(0x8A, 0x4B, 0x7A),
                                         QColor(0x9A, 0x5B, 0x22), QColor(0x3F, 0x6B, 0x23), QColor(0x7A, 0x3B, 0x3B),
                                         QColor(0x4A, 0x4E, 0x8F), QColor(0x19, 0x6B, 0x76)};
        QCOMPARE(avatarColour(longName), colours[h % 8]);
    }

    void storeMonogram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("monogram");
        // A leading generic phrase, here Cà Phê, is left out before the first letters of the next
        // words are taken.
        QTest::newRow("generic phrase skipped") << QStringLiteral("Cà Phê Sữa Đá") << QStringLiteral("SĐ");
        QTest::newRow("generic word alone stays") << QStringLiteral("Quán") << QStringLiteral("Q");
        // Bếp is skipped, but skipping Nhà Hàng too would leave no word, so it stays and gives NH.
        QTest::newRow("phrase with nothing after stays") << QStringLiteral("Bếp Nhà Hàng") << QStringLiteral("NH");
        QTest::newRow("digits") << QStringLiteral("Quán 123") << QStringLiteral("1");
        QTest::newRow("spaces") << QStringLiteral("   ") << QStringLiteral("?");
        QTest::newRow("empty") << QString() << QStringLiteral("?");
        QTest::newRow("any case") << QStringLiteral("CAFE 24h") << QStringLiteral("2");
        // Trà Sữa is skipped as generic and & is dropped as a symbol, which leaves Bánh.
        QTest::newRow("symbol word dropped") << QStringLiteral("Trà Sữa & Bánh") << QStringLiteral("B");
        QTest::newRow("without accents") << QStringLiteral("ca phe muoi") << QStringLiteral("M");
        QTest::newRow("two words") << QStringLiteral("Hoa Sen") << QStringLiteral("HS");
        // With no other word to use, the symbols themselves become the monogram.
        QTest::newRow("symbols only") << QStringLiteral("& *") << QStringLiteral("&*");
        QTest::newRow("decomposed input") << QStringLiteral("Ca\u0300 Phe\u0302 Sen") << QStringLiteral("S");
    }
    void storeMonogram()
    {
        QFETCH(QString, name);
        QFETCH(QString, monogram);
        // The qualifier is needed because the slot has the same name and would hide the free
        // function.
        QCOMPARE(quoven::storeMonogram(name), monogram);
    }
};

QUOVEN_TEST(FoldingTest)
#include "FoldingTest.moc"
