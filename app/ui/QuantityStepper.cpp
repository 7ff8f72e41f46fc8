/*
 * Lays out a minus button, a number and a plus button, and passes the wished value to a callback.
 * The shown number changes only through setValue(), so the caller has the last word.
 */
#include "ui/QuantityStepper.h"

#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace quoven {

QuantityStepper::QuantityStepper(int value, std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    // Both buttons stay enabled: reaching a bound is the caller's decision.
    m_minus = new IconTextButton(KitGlyph::minus, QStringLiteral("−"), [this] {
        // m_value stays as it is: at 1 this reports 0, and a caller that does nothing keeps 1 on
        // show.
        if (m_onChanged)
            m_onChanged(m_value - 1);
    });
    m_plus = new IconTextButton(KitGlyph::add, QStringLiteral("+"), [this] {
        if (m_onChanged)
            m_onChanged(m_value + 1);
    });
    m_label = plainLabel(QString::number(value), 14, 700, palette::ink);
    m_label->setFixedWidth(34);
    m_label->setAlignment(Qt::AlignCenter);
    row->addWidget(m_minus, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(m_plus, 0, Qt::AlignVCenter);
}

void QuantityStepper::setValue(int value)
{
    // Does not call m_onChanged, so it can be used from inside that callback.
    m_value = value;
    m_label->setText(QString::number(value));
}

void QuantityStepper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inward puts the 1-wide line fully inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace quoven
