#pragma once

#include "core/texts/AppTexts.h"

#include <QWidget>

namespace quoven {

// The frozen store's fixed card: what goes with the store and what stays.
class KeptAndLostCard final : public QWidget
{
    Q_OBJECT
public:
    explicit KeptAndLostCard(const AppLocalizations &texts, QWidget *parent = nullptr);
};

}  // namespace quoven
