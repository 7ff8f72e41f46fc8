/*
 * Turns a text or price that goes past its limit into a message in Vietnamese or English, ready to
 * show; an empty optional means the input passes.
 */
#include "ui/Validators.h"

#include "core/texts/AppTexts.h"
#include "ui/Format.h"

namespace quoven {

std::optional<QString> validateMaxLength(const AppLocalizations &texts, const QString &text, int limit)
{
    const int count = characterCount(text);
    if (count <= limit)
        return std::nullopt;
    return pickText(texts,
                    QStringLiteral("Quá dài: tối đa %1 ký tự (đang có %2).").arg(limit).arg(count),
                    QStringLiteral("Too long: at most %1 characters (you have %2).").arg(limit).arg(count));
}

std::optional<QString> firstTooLongError(const AppLocalizations &texts, const QList<QPair<QString, int>> &fields)
{
    // The list order decides which message appears when several fields are too long: later ones
    // are not measured, and an empty list passes.
    for (const auto &[text, limit] : fields) {
        if (auto message = validateMaxLength(texts, text, limit))
            return message;
    }
    return std::nullopt;
}

// The sign is dropped by unsigned wraparound, so -5 is compared as 5 and -1,000,000,001 is refused
// just like its positive twin.
std::optional<QString> validateMaxPrice(const AppLocalizations &texts, qint64 amount)
{
    // Compared as magnitudes so that the lowest 64-bit value is caught too.
    const quint64 magnitude = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    if (magnitude <= quint64(maxPrice))
        return std::nullopt;
    const QString limit = groupThousands(maxPrice) + u'đ';
    return pickText(texts, QStringLiteral("Giá tối đa ") + limit + u'.',
                    QStringLiteral("Price can be at most ") + limit + u'.');
}

}  // namespace quoven
