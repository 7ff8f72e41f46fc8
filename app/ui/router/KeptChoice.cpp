/*
 * Ties one key to the PageRetext functions, so noting a pick and taking it over cannot use
 * different names.
 */
#include "ui/router/KeptChoice.h"

#include "ui/router/PageRetext.h"

namespace quoven {

void KeptChoice::keep(QWidget *holder, const QVariant &value) const
{
    keepOverRebuild(holder, m_key, value);
}

QVariant KeptChoice::carryOver(QWidget *holder) const
{
    const QVariant kept = keptByReplacedPage(m_key);
    if (kept.isValid())
        keepOverRebuild(holder, m_key, kept);
    return kept;
}

}  // namespace quoven
