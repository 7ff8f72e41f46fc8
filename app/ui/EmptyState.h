#pragma once

#include "ui/Icons.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

// The placeholder of an empty list: 120 px down, an optional 36 px icon and
// the message in muted grey. Compact: a column as tall as its content;
// otherwise a scrollable page, so an empty page can still be scrolled.
class EmptyState : public QWidget
{
    Q_OBJECT
public:
    EmptyState(const QString &message, std::optional<AppIcon> icon = std::nullopt, bool compact = false,
               QWidget *parent = nullptr);
    QLabel *messageLabel() const { return m_message; }

private:
    QLabel *m_message;
};

// A 12 px bold muted caption (plain text).
QLabel *mutedCaption(const QString &text, QWidget *parent = nullptr);

}  // namespace quoven
