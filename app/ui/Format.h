#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <concepts>
#include <optional>

namespace quoven {

// Đồng: the amount in the "vi_VN" number format ("." between groups of
// three, "," before at most three decimals) followed by "đ".
QString formatMoney(qint64 amount);
QString formatMoney(double amount);
template<std::integral T>
QString formatMoney(T amount)
{
    return formatMoney(qint64(amount));
}

// "." before every group of three digits from the right, "-" for negatives.
QString groupThousands(qint64 value);
template<std::integral T>
QString groupThousands(T value)
{
    return groupThousands(qint64(value));
}

// Every non-digit dropped; 0 when no digit is left; negative when the text,
// after leading white space, starts with "-". Runs of digits beyond the
// signed 64-bit range saturate at its ends.
qint64 parseDigits(QStringView text);
// Like parseDigits, but none when no digit is left.
std::optional<qint64> parseMoneyInput(QStringView text);

// A count typed by the user (minutes, days): the trimmed text made of ASCII
// digits only, within the signed 64-bit range; none otherwise. A sign ("-5",
// "+5") is not a count, whatever toLongLong makes of it.
std::optional<qint64> parseWholeNumber(QStringView text);

// User-perceived characters (grapheme clusters) of the trimmed text.
int characterCount(QStringView text);
// The first `count` user-perceived characters of the text.
QString firstCharacters(QStringView text, int count);

// "—" for an empty text or one that is not a date; else "dd/MM/yyyy".
QString formatDateOrDash(const QString &dateText);

// A quantity and its unit with a space between ("30 quả", "0,5 kg"); the
// number alone when there is no unit.
QString quantityWithUnit(const QString &number, const QString &unit);

// Whole percents of `total` for each part that add up to the rounded sum of
// their exact shares (100 when the parts make the total): each share is
// rounded down and the points left go to the largest remainders, so a list
// never reads 101 % or 99 %. Negative parts count as 0; all 0 when the total
// is 0 or less.
QList<int> wholePercents(const QList<double> &parts, double total);

}  // namespace quoven
