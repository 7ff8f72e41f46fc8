/*
 * Builds a stepper for a number of days, with a hint below. The widget stores no count: each
 * button's callback carries the value the stepper was built with and reports one less or one more
 * through onChanged. The shown label doesn't change by itself, so the owner has to build a new
 * stepper for the new value.
 */
#include "menu/ui/LeadTimeStepper.h"

#include "menu/StockRunway.h"
#include "ui/PressScaleButton.h"
#include "ui/ReportTable.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// A 44 × 44 round button with one sign; muted while it has nothing to do.
class LeadStepButton final : public PressScaleButton
{
public:
    LeadStepButton(QString sign, std::function<void()> onPressed, QWidget *parent)
        : PressScaleButton(parent)
        , m_sign(std::move(sign))
    {
        setFixedSize(44, 44);
        // An empty callback is the sign for "nothing to do": it disables the button, and
        // paintEvent draws the muted face from that same state.
        setEnabled(bool(onPressed));
        if (onPressed)
            setOnPressed(std::move(onPressed));
        setSemanticLabel(m_sign);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette::border, 1.5));
        painter.setBrush(isEnabled() ? palette::white : palette::hoverFill);
        // The 1 px inset exceeds half of the 1.5 px pen, so the outline isn't cut at the widget's
        // edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.setPen(isEnabled() ? palette::ink : palette::muted);
        painter.setFont(appFont(18, 700));
        painter.drawText(rect(), Qt::AlignCenter, m_sign);
    }

private:
    QString m_sign;
};

}  // namespace

LeadTimeStepper::LeadTimeStepper(int leadDays, std::function<void(int)> onChanged, const AppLocalizations &texts,
                                 QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Left empty at the matching limit, which switches that button off. With 5 days, minus reports
    // 4 and plus reports 6; at maxLeadDays just minus works.
    std::function<void()> less;
    std::function<void()> more;
    if (leadDays > minLeadDays)
        less = [onChanged, leadDays] { onChanged(leadDays - 1); };
    if (leadDays < maxLeadDays)
        more = [onChanged, leadDays] { onChanged(leadDays + 1); };
    auto *minus = new LeadStepButton(QStringLiteral("−"), less, this);
    minus->setObjectName(QStringLiteral("lead-bot"));
    auto *label = new QLabel(leadTimeLabel(texts, leadDays), this);
    // Shows the text as it is, without QLabel's detection of rich text.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("lead-nhan"));
    label->setFont(appFont(13, 700));
    auto *plus = new LeadStepButton(QStringLiteral("+"), more, this);
    plus->setObjectName(QStringLiteral("lead-them"));
    // Pushes the buttons and the label to the right end of the line.
    row->addStretch(1);
    row->addWidget(minus);
    row->addWidget(label);
    row->addWidget(plus);
    column->addLayout(row);
    auto *hint = new StyledLabel(pickText(texts, QStringLiteral("Đặt hàng hôm nay thì bao lâu hàng về — dùng để tính mức nguy cấp."),
                                          QStringLiteral("How long an order takes to arrive — used to decide what is critical.")),
                                 false, palette::muted, true, 12, this);
    hint->setObjectName(QStringLiteral("lead-goi-y"));
    // The hint asks for its whole line, so that the stepper, the header's
    // trailing part, takes that much of the card where the card has it; it
    // still gives way (ending in an ellipsis) on a narrow one.
    hint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(hint);
}

}  // namespace quoven
