/*
 * Builds an empty-list placeholder: one content column, set either straight into the outer layout
 * or inside a frameless scroll area. The constructor does all the work, and only the message label
 * is kept for later access.
 */
#include "ui/EmptyState.h"

#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

QLabel *mutedCaption(const QString &text, QWidget *parent)
{
    return plainLabel(text, 12, 700, palette::muted, parent);
}

EmptyState::EmptyState(const QString &message, std::optional<AppIcon> icon, bool compact, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 120, 0, 0);
    column->setSpacing(0);
    if (icon) {
        auto *iconLabel = new QLabel;
        iconLabel->setPixmap(appIconPixmap(*icon, 36, palette::muted, 2.0));
        iconLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(iconLabel, 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    m_message = plainLabel(message, 14, 500, palette::muted);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // The whole width, the text centred inside: a wrapping label held to its
    // own width keeps the height of a guessed width and is cut.
    column->addWidget(m_message);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The compact form skips the scroll area and the stretch, so its height follows the icon and
    // text.
    if (compact) {
        outer->addWidget(content, 0, Qt::AlignTop);
        return;
    }
    // Takes the spare height of a tall page, so the message stays near the top.
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns auto-fill on for its widget, so this has to come after it.
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

}  // namespace quoven
