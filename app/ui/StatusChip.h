#pragma once

#include "ui/ChipTone.h"
#include "ui/Icons.h"

#include <QWidget>
#include <optional>

namespace quoven {

// A one-line pill in a tone: optional icon (14, or 12 dense), the text in
// the tone's colour (600, 12 or 11 dense, ending in an ellipsis when the
// row is too narrow) on the tone's tint.
class StatusChip final : public QWidget
{
    Q_OBJECT
public:
    StatusChip(QString text, ChipTone tone, std::optional<AppIcon> icon = std::nullopt, bool dense = false,
               QWidget *parent = nullptr);

    QString text() const { return m_text; }
    ChipTone tone() const { return m_tone; }
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont font() const;
    double iconSize() const { return m_dense ? 12 : 14; }
    double leadWidth() const;

    QString m_text;
    ChipTone m_tone;
    std::optional<AppIcon> m_icon;
    bool m_dense;
};

}  // namespace quoven
