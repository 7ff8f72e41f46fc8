/*
 * Checks how amounts, counts, dates and percentages are written for the user, and how typed
 * amounts and lengths are read and refused. The tests are mostly table-driven, with a _data
 * function supplying rows to the slot of the same name. Many rows sit on a limit or one step past
 * it, including the lowest 64-bit integer, whose sign can't be flipped without overflow. The
 * validators return an empty optional when the input is accepted and a message in the language of
 * the given texts when it isn't.
 */
#include "core/texts/AppTexts.h"
#include "support/TestRegistry.h"
#include "ui/Format.h"
#include "ui/Validators.h"

#include <QTest>
#include <limits>

using namespace quoven;

class FormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("integral");
        QTest::addColumn<QString>("expected");
        QTest::newRow("millions") << 1234567.0 << true << QStringLiteral("1.234.567đ");
        QTest::newRow("zero") << 0.0 << true << QStringLiteral("0đ");
        QTest::newRow("negative") << -5000.0 << true << QStringLiteral("-5.000đ");
        QTest::newRow("one decimal") << 1234.5 << false << QStringLiteral("1.234,5đ");
        QTest::newRow("half") << 0.5 << false << QStringLiteral("0,5đ");
        // Rounded at the third decimal, 1234.5678 becomes 1234.568; the next row shows that a
        // whole amount gets no decimals at all.
        QTest::newRow("three decimals at most") << 1234.5678 << false << QStringLiteral("1.234,568đ");
        QTest::newRow("whole real") << 2000.0 << false << QStringLiteral("2.000đ");
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(bool, integral);
        QFETCH(QString, expected);
        // The flag picks the overload: whole amounts go through the integer form, the others
        // through the double form that can show decimals.
        QCOMPARE(integral ? formatMoney(qint64(amount)) : formatMoney(amount), expected);
        // An int converts equally well to qint64 and to double, so this call also checks that
        // formatMoney takes an int without ambiguity.
        if (integral)
            QCOMPARE(formatMoney(int(amount)), expected);
    }

    void groupThousands_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("billion") << qint64(1000000000) << QStringLiteral("1.000.000.000");
        QTest::newRow("negative") << qint64(-1234) << QStringLiteral("-1.234");
        QTest::newRow("three digits") << qint64(999) << QStringLiteral("999");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
        // The magnitude, 2^63, is one more than the largest qint64, so the digits can't be found
        // by negating the value first.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << QStringLiteral("-9.223.372.036.854.775.808");
    }
    void groupThousands()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        // Qualified because the slot of the same name hides the free function.
        QCOMPARE(quoven::groupThousands(value), expected);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("digits");
        QTest::addColumn<bool>("hasMoney");
        // Spaces, grouping dots and the unit are ignored, and a minus counts when it comes before
        // the first digit. In "1-2" below it comes too late and is dropped, giving 12.
        QTest::newRow("spaces, minus, grouping, unit") << QStringLiteral("  -1.234 đ") << qint64(-1234) << true;
        QTest::newRow("no digit") << QStringLiteral("abc") << qint64(0) << false;
        QTest::newRow("minus inside") << QStringLiteral("1-2") << qint64(12) << true;
        QTest::newRow("grouped thousands") << QStringLiteral("1.234") << qint64(1234) << true;
        // Just the digits are kept, so "0,5" reads as 05, which is 5.
        QTest::newRow("decimal comma is dropped") << QStringLiteral("0,5") << qint64(5) << true;
        QTest::newRow("empty") << QString() << qint64(0) << false;
        QTest::newRow("lone minus") << QStringLiteral("-") << qint64(0) << false;
        // Twenty nines don't fit in 64 bits, so the value stops at the largest qint64, or at the
        // lowest one for the negative row below, and still counts as an amount.
        QTest::newRow("too many digits") << QStringLiteral("99999999999999999999") << std::numeric_limits<qint64>::max()
                                         << true;
        QTest::newRow("too many digits, negative") << QStringLiteral("-99999999999999999999")
                                                   << std::numeric_limits<qint64>::min() << true;
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(qint64, digits);
        QFETCH(bool, hasMoney);
        // parseDigits answers 0 both for "0" and for text with no digit; parseMoneyInput tells the
        // two apart by returning no value for the second.
        QCOMPARE(parseDigits(text), digits);
        const std::optional<qint64> money = parseMoneyInput(text);
        QCOMPARE(money.has_value(), hasMoney);
        if (hasMoney)
            QCOMPARE(*money, digits);
    }

    void characterCountCountsWhatTheUserSees()
    {
        // "é" written as e + combining acute is one character.
        QCOMPARE(characterCount(QStringLiteral("  Cafe\u0301  ")), 4);
        // A space between words counts: 2 + 1 + 3 = 6. Spaces at the ends don't.
        QCOMPARE(characterCount(QStringLiteral("Cà phê")), 6);
        QCOMPARE(characterCount(QStringLiteral("   ")), 0);
    }

    void maxLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("fits") << QString(255, u'a') << 255 << QString() << QString();
        QTest::newRow("one over") << QString(256, u'a') << 255
                                  << QStringLiteral("Quá dài: tối đa 255 ký tự (đang có 256).")
                                  << QStringLiteral("Too long: at most 255 characters (you have 256).");
        QTest::newRow("spaces around do not count") << (QStringLiteral("  ") + QString(255, u'a') + QStringLiteral("  "))
                                                    << 255 << QString() << QString();
        // Three marked letters are six UTF-16 units but three characters, so the message must say
        // 3, not 6.
        QTest::newRow("combining marks count once")
            << QString(QStringLiteral("e\u0301")).repeated(3) << 2 << QStringLiteral("Quá dài: tối đa 2 ký tự (đang có 3).")
            << QStringLiteral("Too long: at most 2 characters (you have 3).");
    }
    void maxLength()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        const auto inVi = validateMaxLength(AppLocalizationsVi(), text, limit);
        const auto inEn = validateMaxLength(AppLocalizationsEn(), text, limit);
        QCOMPARE(inVi.value_or(QString()), vi);
        QCOMPARE(inEn.value_or(QString()), en);
        // value_or above makes a missing message and an empty one look alike, so this line checks
        // that accepted text gives no value at all.
        QCOMPARE(inVi.has_value(), !vi.isEmpty());
    }

    void firstTooLongErrorTakesListOrder()
    {
        const AppLocalizationsEn en;
        QVERIFY(!firstTooLongError(en, {{QStringLiteral("ok"), 5}, {QStringLiteral("fine"), 5}}));
        // Two entries are too long, "abcdef" with 6 over 5 and "abc" with 3 over 2. The message is
        // about the one that stands first in the list.
        QCOMPARE(firstTooLongError(en, {{QStringLiteral("ok"), 5}, {QStringLiteral("abcdef"), 5}, {QStringLiteral("abc"), 2}})
                     .value_or(QString()),
                 QStringLiteral("Too long: at most 5 characters (you have 6)."));
    }

    void maxPrice_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the limit") << qint64(1000000000) << false;
        QTest::newRow("negative at the limit") << qint64(-1000000000) << false;
        QTest::newRow("one over") << qint64(1000000001) << true;
        QTest::newRow("negative one over") << qint64(-1000000001) << true;
        // Taking the absolute value of this number would overflow, yet it must still be refused.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << true;
    }
    void maxPrice()
    {
        QFETCH(qint64, amount);
        QFETCH(bool, refused);
        const auto vi = validateMaxPrice(AppLocalizationsVi(), amount);
        const auto en = validateMaxPrice(AppLocalizationsEn(), amount);
        QCOMPARE(vi.has_value(), refused);
        if (refused) {
            QCOMPARE(*vi, QStringLiteral("Giá tối đa 1.000.000.000đ."));
            QCOMPARE(*en, QStringLiteral("Price can be at most 1.000.000.000đ."));
        }
    }

    void dateOrDash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A bare date has no time to shift and is shown as written.
        QTest::newRow("date") << QStringLiteral("2024-05-01") << QStringLiteral("01/05/2024");
        // An instant is shown by the store's date: 10:30 UTC is 17:30 there, still 1 May, while
        // 20:30 UTC in the next row is 03:30 on 2 May.
        QTest::newRow("date and time") << QStringLiteral("2024-05-01T10:30:00Z") << QStringLiteral("01/05/2024");
        QTest::newRow("an instant on the store's next day") << QStringLiteral("2024-05-01T20:30:00Z")
                                                              << QStringLiteral("02/05/2024");
        QTest::newRow("empty") << QString() << QStringLiteral("—");
        // Text that can't be read as a date gives the same dash as empty text, and so does month
        // 13 below.
        QTest::newRow("not a date") << QStringLiteral("hôm qua") << QStringLiteral("—");
        QTest::newRow("impossible month") << QStringLiteral("2024-13-01") << QStringLiteral("—");
    }
    void dateOrDash()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(formatDateOrDash(text), expected);
    }

    // The shares are rounded down first, and the points still missing go to the largest
    // remainders. For thirds, 33 + 33 + 33 leaves one point, and on a tie it goes to the earlier
    // part.
    void wholePercentsAddUp_data()
    {
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<double>("total");
        QTest::addColumn<QList<int>>("expected");
        // Each rounded alone: 33 + 33 + 33 = 99 and 17 + 17 + 67 = 101.
        QTest::newRow("thirds") << QList<double>{1, 1, 1} << 3.0 << QList<int>{34, 33, 33};
        // 16.67, 16.67 and 66.67 round down to 16 + 16 + 66 = 98. The remainders tie, so the two
        // missing points go to the first two parts.
        QTest::newRow("ties go in list order") << QList<double>{1, 1, 4} << 6.0 << QList<int>{17, 17, 66};
        QTest::newRow("exact") << QList<double>{25, 75} << 100.0 << QList<int>{25, 75};
        // 99.6 and 0.4 round down to 99 and 0; the missing point goes to the larger remainder, .6,
        // giving 100 and 0.
        QTest::newRow("a small share still counts") << QList<double>{996, 4} << 1000.0 << QList<int>{100, 0};
        // The result isn't stretched to 100 when the parts themselves cover just 60 of the total.
        QTest::newRow("parts short of the total") << QList<double>{30, 30} << 100.0 << QList<int>{30, 30};
        // A total of zero gives zeros and no division by it.
        QTest::newRow("no total") << QList<double>{5, 5} << 0.0 << QList<int>{0, 0};
        // A negative part counts as 0 and takes nothing from the others.
        QTest::newRow("a negative part") << QList<double>{-5, 10} << 10.0 << QList<int>{0, 100};
    }
    void wholePercentsAddUp()
    {
        QFETCH(QList<double>, parts);
        QFETCH(double, total);
        QFETCH(QList<int>, expected);
        QCOMPARE(wholePercents(parts, total), expected);
    }
};

QUOVEN_TEST(FormatTest)
#include "FormatTest.moc"
