#pragma once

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

// User-perceived characters (grapheme clusters) of the trimmed text.
int characterCount(QStringView text);
// The first `count` user-perceived characters of the text.
QString firstCharacters(QStringView text, int count);

// "—" for an empty text or one that is not a date; else "dd/MM/yyyy".
QString formatDateOrDash(const QString &dateText);

}  // namespace quoven
