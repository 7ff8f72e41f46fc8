#include "ui/StatusMessagePanel.h"

#include "ui/theme/Palette.h"
#include "ui/Buttons.h"
#include "ui/FieldFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

StatusMessagePanel::StatusMessagePanel(Settings settings, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(settings.padding, settings.padding, settings.padding, settings.padding);
    outer->setSpacing(0);
    if (settings.leading) {
        outer->addWidget(settings.leading);
        return;
    }
    // The sentence and its action stay together, centred in whatever height
    // the panel is given, instead of the room opening between them.
    outer->addStretch(1);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    if (settings.smallLeading) {
        row->addWidget(settings.smallLeading, 0, Qt::AlignVCenter);
        row->addSpacing(8);
    }
    // Server error sentences end up here: plain text only.
    m_message = plainLabel(settings.message, 14, 500, palette::ink);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    row->addWidget(m_message, 0, Qt::AlignVCenter);
    row->addStretch(1);
    outer->addLayout(row);
    if (settings.action) {
        outer->addSpacing(10);
        auto *button = new SecondaryButton(settings.actionLabel, std::move(settings.action));
        outer->addWidget(button, 0, Qt::AlignHCenter);
        m_action = button;
    }
    outer->addStretch(1);
}

}  // namespace quoven
