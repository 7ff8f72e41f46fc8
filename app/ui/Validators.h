#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace quoven {

class AppLocalizations;

// None when the text (trimmed, in user-perceived characters) fits the
// limit; else "Quá dài: tối đa … ký tự (đang có …)." / "Too long: …".
std::optional<QString> validateMaxLength(const AppLocalizations &texts, const QString &text, int limit);
// The first message of validateMaxLength in list order; none when all fit.
std::optional<QString> firstTooLongError(const AppLocalizations &texts,
                                         const QList<QPair<QString, int>> &fields);

inline constexpr qint64 maxPrice = 1'000'000'000;
// None when |amount| ≤ 1.000.000.000; else "Giá tối đa 1.000.000.000đ." /
// "Price can be at most 1.000.000.000đ.".
std::optional<QString> validateMaxPrice(const AppLocalizations &texts, qint64 amount);

}  // namespace quoven
