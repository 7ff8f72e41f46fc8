#pragma once

#include "core/enums/EnumText.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace quoven {

// How a rostered shift is drawn: a tinted tile with the name (grid), the
// name and times without a fill (list), or the grey "+N" of the shifts a day
// shows no chip for.
QUOVEN_ENUM(RosterChipKind, grid, line, overflow)

// One painted chip: the attendance dot when there is one, then the text on
// one line, cut with an ellipsis. It takes no clicks: the whole day answers.
class RosterChip final : public QWidget
{
    Q_OBJECT
public:
    RosterChip(RosterChipKind kind, QString text, QColor textColour, QColor fill, std::optional<QColor> dot,
               QWidget *parent = nullptr);

    RosterChipKind kind() const { return m_kind; }
    QString text() const { return m_text; }
    QColor textColour() const { return m_textColour; }
    std::optional<QColor> dot() const { return m_dot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont chipFont() const;

    RosterChipKind m_kind;
    QString m_text;
    QColor m_textColour;
    QColor m_fill;
    std::optional<QColor> m_dot;
};

}  // namespace quoven
