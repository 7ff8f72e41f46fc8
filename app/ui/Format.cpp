/*
 * Turns amounts, counts, dates and shares into display text and reads typed numbers back. Both
 * money overloads meet in groupThousands, which groups digits by hand, while fractional or
 * non-finite amounts go through one shared Vietnamese locale. Typed text takes either the lenient
 * digit reader behind parseDigits or the strict parseWholeNumber. The functions keep no state
 * beyond constants built on first use.
 */
#include "ui/Format.h"

#include "core/net/RecordFields.h"
#include "core/time/StoreClock.h"

#include <QDateTime>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <limits>

namespace quoven {

namespace {

const QLocale &sharedNumberLocale()
{
    static const QLocale locale(QLocale::Vietnamese, QLocale::Vietnam);
    return locale;
}

// Expects bare digits without a sign. A dot goes in wherever the digits still to come are a
// multiple of three: in "1234567" that is before index 1 (six left) and index 4 (three left),
// giving "1.234.567".
QString groupDigits(QStringView digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

}  // namespace

QString formatMoney(qint64 amount)
{
    return groupThousands(amount) + u'đ';
}

QString formatMoney(double amount)
{
    // Infinity and NaN must leave here, since converting them to qint64 further down is undefined.
    if (!std::isfinite(amount))
        return sharedNumberLocale().toString(amount) + u'đ';
    const double rounded = std::round(amount * 1000.0) / 1000.0;
    // Below 9.0e15 doubles still hold every whole number exactly and the cast fits, so 1500.0004,
    // rounded to 1500, prints as "1.500đ" like an integer amount.
    if (std::abs(rounded) < 9.0e15 && rounded == std::trunc(rounded))
        return formatMoney(qint64(rounded));
    QString text = sharedNumberLocale().toString(rounded, 'f', 3);
    // At most three decimals, without trailing zeros.
    while (text.endsWith(u'0'))
        text.chop(1);
    // A bare separator is left when a whole amount was too large for the integer path; 1234.5
    // instead stops at "1.234,5".
    if (text.endsWith(sharedNumberLocale().decimalPoint()))
        text.chop(sharedNumberLocale().decimalPoint().size());
    return text + u'đ';
}

QString groupThousands(qint64 value)
{
    const bool negative = value < 0;
    // The magnitude as unsigned, so the lowest 64-bit value has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const QString grouped = groupDigits(QString::number(magnitude));
    return negative ? u'-' + grouped : grouped;
}

qint64 parseDigits(QStringView text)
{
    return parseMoneyInput(text).value_or(0);
}

// The digit check comes before toLongLong because that call accepts signs. A number too large for
// qint64 gives none.
std::optional<qint64> parseWholeNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> parseMoneyInput(QStringView text)
{
    bool any = false;
    bool overflow = false;
    quint64 value = 0;
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            continue;
        any = true;
        if (overflow)
            continue;
        value = value * 10 + quint64(c.unicode() - u'0');
        if (value > limit + 1)
            overflow = true;
    }
    if (!any)
        return std::nullopt;
    // Only a "-" that is the first non-space character counts as a sign: " -1.500" reads as -1500,
    // but "5-3" as 53.
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace())
        ++first;
    const bool negative = first < text.size() && text[first] == u'-';
    if (negative) {
        // A magnitude of 2^63 is returned as the minimum directly, because it has no positive
        // qint64 to negate.
        if (overflow || value > limit)
            return std::numeric_limits<qint64>::min();
        return -qint64(value);
    }
    if (overflow || value > limit)
        return std::numeric_limits<qint64>::max();
    return qint64(value);
}

int characterCount(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return 0;
    // Each boundary after the start closes one cluster, so a letter with its combining marks
    // counts once.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Cuts at the last cluster boundary reached, so no cluster is split and a count beyond the end
// returns the whole text. Leading spaces count here, unlike in characterCount.
QString firstCharacters(QStringView text, int count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    const QString s = text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        end = next;
    }
    return s.left(end);
}

// "2024-03-05" is read as a day and shown as "05/03/2024". Anything else, including ten characters
// that form no valid day, is tried as a moment.
QString formatDateOrDash(const QString &dateText)
{
    static const QString dash = QStringLiteral("—");
    const QString text = dateText.trimmed();
    if (text.isEmpty())
        return dash;
    // A plain day only: the ISO reader of days would take the day of a
    // date-time text too, as written, whatever its zone.
    QDate date = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (!date.isValid()) {
        const std::optional<QDateTime> moment = recordfields::parseIsoTime(text);
        if (!moment)
            return dash;
        // The store's day of the moment: a time without a zone is already on
        // the store's clock, so it shows the date as written.
        date = toStoreTime(*moment).date();
    }
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace quoven

namespace quoven {

QString quantityWithUnit(const QString &number, const QString &unit)
{
    const QString trimmed = unit.trimmed();
    return trimmed.isEmpty() ? number : number + u' ' + trimmed;
}

// Largest-remainder rounding: parts 1, 1, 1 of 3 are 33.33 each, floor to 99 together, and the one
// point left makes 34, 33, 33.
QList<int> wholePercents(const QList<double> &parts, double total)
{
    QList<int> percents(parts.size(), 0);
    // Written as a negation so that a NaN total is caught too.
    if (!(total > 0) || !std::isfinite(total))
        return percents;
    QList<double> exact(parts.size(), 0.0);
    double exactSum = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const double part = std::isfinite(parts.at(i)) ? std::max(0.0, parts.at(i)) : 0.0;
        exact[i] = std::min(part / total, 1.0) * 100.0;
        exactSum += exact.at(i);
        percents[i] = int(std::floor(exact.at(i)));
    }
    // A tiny margin: shares that add to 100 in exact arithmetic may add to
    // 99.999… in doubles.
    const int target = int(std::lround(std::min(exactSum, 100.0) + 1e-9));
    int left = target - std::accumulate(percents.cbegin(), percents.cend(), 0);
    QList<qsizetype> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort gives equal remainders their points in list order, so the same input always
    // yields the same result.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return exact.at(a) - percents.at(a) > exact.at(b) - percents.at(b);
    });
    for (qsizetype i = 0; i < order.size() && left > 0; ++i, --left)
        ++percents[order.at(i)];
    return percents;
}

}  // namespace quoven
