/*
 * Fills a margin-free widget with one DeletionBulletCard, whose icon, title and lines come from
 * the shared keptAndLost helpers and are fixed once built.
 */
#include "shell/root/KeptAndLostCard.h"

#include "store/ui/DeletionBulletCard.h"

#include <QVBoxLayout>

namespace quoven {

KeptAndLostCard::KeptAndLostCard(const AppLocalizations &t, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("store-frozen-kept-and-lost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeletionBulletCard(keptAndLostIcon(), keptAndLostTitle(t), keptAndLostLines(t, true), this));
}

}  // namespace quoven
