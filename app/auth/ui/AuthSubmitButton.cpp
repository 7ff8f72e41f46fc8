/*
 * Builds the submit button and, inside it, the hidden progress ring, returning both so that the
 * caller can switch between them.
 */
#include "auth/ui/AuthSubmitButton.h"

#include "ui/Buttons.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>

namespace quoven {

AuthSubmitButton authSubmitButton(const QString &label, const QString &name, QWidget *parent)
{
    AuthSubmitButton submit;
    submit.button = new PrimaryButton(label, {}, 999, true, parent);
    submit.button->setObjectName(name);
    submit.button->setBodyHeight(56);
    // Installed on the button itself, so the ring stays centred at any width.
    auto *ringLayout = new QHBoxLayout(submit.button);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    submit.ring = new ProgressRing(22, 2.5, palette::white, 900, submit.button);
    ringLayout->addWidget(submit.ring, 0, Qt::AlignCenter);
    submit.ring->hide();
    return submit;
}

}  // namespace quoven
