/*
 * Holds the display rules for dish ratings: layout choice, row keys, reason chips and number
 * texts. The functions keep no state and depend only on their arguments and one constant table of
 * reason codes. Label and tone both look a code up in that table, so they cannot disagree about
 * which codes are known. The summary text is built from the count and average formatters, so a
 * change to either shows there too.
 */
#include "menu/DishRatingRules.h"

#include <QLocale>
#include <cmath>

namespace quoven {

// The thresholds must be tested from the widest down: 760 gives day, 759 gives vua, 519 gives the.
DishTableLayout dishTableLayoutFor(int width)
{
    if (width >= 760)
        return DishTableLayout::day;
    if (width >= 520)
        return DishTableLayout::vua;
    return DishTableLayout::the;
}

QString dishRowKey(const DishRatingRow &row)
{
    if (row.menuItemId)
        return *row.menuItemId;
    // The prefix keeps a dish known only by name from sharing a key with a dish whose id is the
    // same text.
    return QStringLiteral("ten:") + row.itemName;
}

namespace {

struct DishReasonEntry
{
    const char *code;
    const char16_t *vi;
    const char16_t *en;
    ChipTone tone;
};

const DishReasonEntry dishReasonEntries[] = {
    {"TASTY", u"Ngon", u"Tasty", ChipTone::success},
    {"GOOD_PORTION", u"Phần ăn đầy đặn", u"Generous portion", ChipTone::success},
    {"NICE_LOOK", u"Trình bày đẹp", u"Nicely presented", ChipTone::success},
    {"RIGHT_TEMP", u"Nóng/lạnh đúng", u"Right temperature", ChipTone::success},
    {"TOO_SALTY", u"Mặn", u"Too salty", ChipTone::warning},
    {"TOO_SWEET", u"Ngọt quá", u"Too sweet", ChipTone::warning},
    {"BLAND", u"Nhạt", u"Bland", ChipTone::warning},
    {"NOT_HOT", u"Nguội", u"Not hot", ChipTone::warning},
    {"SMALL_PORTION", u"Ít", u"Small portion", ChipTone::warning},
    {"WRONG_OPTION", u"Làm sai yêu cầu/tuỳ chọn", u"Wrong request or option", ChipTone::warning},
};

// Exact, case-sensitive match by a linear scan. Null means an unknown code, and both callers
// supply their own fallback for it.
const DishReasonEntry *dishReasonEntryOf(const QString &code)
{
    for (const DishReasonEntry &entry : dishReasonEntries) {
        if (code == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

}  // namespace

QString dishReasonLabel(const AppLocalizations &texts, const QString &code)
{
    if (const DishReasonEntry *entry = dishReasonEntryOf(code))
        return pickText(texts, QString::fromUtf16(entry->vi), QString::fromUtf16(entry->en));
    return pickText(texts, QStringLiteral("Lý do khác"), QStringLiteral("Other reason"));
}

ChipTone dishReasonTone(const QString &code)
{
    if (const DishReasonEntry *entry = dishReasonEntryOf(code))
        return entry->tone;
    return ChipTone::neutral;
}

QString formatAverage(const AppLocalizations &texts, double average)
{
    QLocale locale = texts.locale();
    // Set on a local copy of the locale, so grouping stays as it was for other numbers.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(average, 'f', 1);
}

int lowSharePercent(double lowShare)
{
    // Rounding instead of truncating matters for binary fractions: 0.29 * 100 comes out just below
    // 29, and a plain cast would show 28.
    return int(std::lround(lowShare * 100));
}

QString dishRatingCountText(const AppLocalizations &texts, qint64 count)
{
    if (texts.isVietnamese())
        return QString::number(count) + QStringLiteral(" lượt");
    if (count == 1)
        return QStringLiteral("1 rating");
    return QString::number(count) + QStringLiteral(" ratings");
}

QString dishRatingsSummaryText(const AppLocalizations &texts, qint64 total, double average)
{
    const QString avg = texts.isVietnamese() ? QStringLiteral(" · TB ") : QStringLiteral(" · avg ");
    return dishRatingCountText(texts, total) + avg + formatAverage(texts, average) + QStringLiteral("★");
}

QString dishDistributionText(const QList<qint64> &distribution)
{
    QStringList parts;
    // Index 0 holds the 1★ count, hence star - 1. value() gives 0 past the end, so a short or
    // empty list still prints all five parts: [1, 0, 0, 0, 3] starts with "5★ 3" and ends with "1★
    // 1".
    for (int star = 5; star >= 1; --star)
        parts << QStringLiteral("%1★ %2").arg(star).arg(distribution.value(star - 1));
    return parts.join(QStringLiteral(" · "));
}

QString dishRatingsKey(const QString &from, const QString &to, const QString &sort)
{
    // The order of the parts belongs to the key: the same values joined in another order name a
    // different entry.
    return from + u'|' + to + u'|' + sort;
}

}  // namespace quoven
