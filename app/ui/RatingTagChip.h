#pragma once

#include "ui/ChipTone.h"

#include <QString>
#include <QWidget>

namespace quoven {

class AppLocalizations;

enum class RatingTagKind { positive, negative, severe, unknown };

RatingTagKind ratingTagKindOf(const QString &code);
ChipTone ratingTagTone(RatingTagKind kind);
// The tag's bilingual label; an unknown code reads as itself.
QString ratingTagLabel(const QString &code, const AppLocalizations &texts);

// A dense status chip for a customer-rating tag, toned by the tag's kind.
QWidget *makeRatingTagChip(const QString &code, const AppLocalizations &texts, QWidget *parent = nullptr);

}  // namespace quoven
