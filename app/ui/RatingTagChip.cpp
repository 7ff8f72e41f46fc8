/*
 * Maps a rating tag code to a kind, a chip tone and a label in the user's language, and builds a
 * chip from them. Kind and label are looked up in separate tables keyed by the same codes, so a
 * new code belongs in both. WRONG_ITEM, for instance, is severe, takes the destructive tone and
 * reads "Wrong item" in English.
 */
#include "ui/RatingTagChip.h"

#include "core/texts/AppTexts.h"
#include "ui/StatusChip.h"

#include <QHash>

namespace quoven {

RatingTagKind ratingTagKindOf(const QString &code)
{
    // The three lists share no code, so the order of the checks does not matter. Matching is exact
    // and case-sensitive: "food_good" is unknown.
    static const QStringList positive{QStringLiteral("FOOD_GOOD"), QStringLiteral("FAST_SERVICE"),
                                      QStringLiteral("FRIENDLY_STAFF"), QStringLiteral("GOOD_PACKAGING"),
                                      QStringLiteral("GOOD_VALUE")};
    static const QStringList severe{QStringLiteral("WRONG_ITEM"), QStringLiteral("MISSING_ITEM"),
                                    QStringLiteral("STAFF_ATTITUDE")};
    static const QStringList negative{QStringLiteral("FOOD_COLD"), QStringLiteral("SLOW_SERVICE"),
                                      QStringLiteral("BAD_PACKAGING")};
    if (positive.contains(code))
        return RatingTagKind::positive;
    if (severe.contains(code))
        return RatingTagKind::severe;
    if (negative.contains(code))
        return RatingTagKind::negative;
    return RatingTagKind::unknown;
}

ChipTone ratingTagTone(RatingTagKind kind)
{
    switch (kind) {
    case RatingTagKind::positive: return ChipTone::success;
    case RatingTagKind::severe: return ChipTone::destructive;
    case RatingTagKind::negative: return ChipTone::warning;
    case RatingTagKind::unknown: return ChipTone::neutral;
    }
    // Reached only by a value outside the enum; it gets the same tone as an unknown tag.
    return ChipTone::neutral;
}

QString ratingTagLabel(const QString &code, const AppLocalizations &texts)
{
    // Vietnamese first, English second, the order in which they are handed to pickText(). Built
    // once, at the first call.
    static const QHash<QString, QPair<QString, QString>> labels{
        {QStringLiteral("FOOD_GOOD"), {QStringLiteral("Món ngon"), QStringLiteral("Great food")}},
        {QStringLiteral("FAST_SERVICE"), {QStringLiteral("Phục vụ nhanh"), QStringLiteral("Fast service")}},
        {QStringLiteral("FRIENDLY_STAFF"), {QStringLiteral("Nhân viên thân thiện"), QStringLiteral("Friendly staff")}},
        {QStringLiteral("GOOD_PACKAGING"), {QStringLiteral("Đóng gói cẩn thận"), QStringLiteral("Well packaged")}},
        {QStringLiteral("GOOD_VALUE"), {QStringLiteral("Giá hợp lý"), QStringLiteral("Good value")}},
        {QStringLiteral("WRONG_ITEM"), {QStringLiteral("Giao sai món"), QStringLiteral("Wrong item")}},
        {QStringLiteral("MISSING_ITEM"), {QStringLiteral("Thiếu món"), QStringLiteral("Missing item")}},
        {QStringLiteral("STAFF_ATTITUDE"), {QStringLiteral("Thái độ nhân viên"), QStringLiteral("Staff attitude")}},
        {QStringLiteral("FOOD_COLD"), {QStringLiteral("Món nguội"), QStringLiteral("Food was cold")}},
        {QStringLiteral("SLOW_SERVICE"), {QStringLiteral("Chờ quá lâu"), QStringLiteral("Waited too long")}},
        {QStringLiteral("BAD_PACKAGING"), {QStringLiteral("Đóng gói kém"), QStringLiteral("Poor packaging")}},
    };
    const auto found = labels.constFind(code);
    // A code missing from the table is shown raw rather than as an empty chip.
    if (found == labels.constEnd())
        return code;
    return pickText(texts, found->first, found->second);
}

QWidget *makeRatingTagChip(const QString &code, const AppLocalizations &texts, QWidget *parent)
{
    auto *chip = new StatusChip(ratingTagLabel(code, texts), ratingTagTone(ratingTagKindOf(code)), std::nullopt, true,
                                parent);
    // Built from the code and not the label, so the name is the same in both languages, as in
    // "ratingTag-FOOD_COLD".
    chip->setObjectName(QStringLiteral("ratingTag-") + code);
    return chip;
}

}  // namespace quoven
