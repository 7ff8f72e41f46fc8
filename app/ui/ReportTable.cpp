#include "ui/ReportTable.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/FieldFrame.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quoven {

StyledLabel::StyledLabel(const QString &text, bool bold, const QColor &colour, bool alignEnd, double size,
                         QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(appFont(size, bold ? 700 : 400));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    setAlignment((alignEnd ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setToolTip(text);
}

QSize StyledLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void StyledLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
    p.drawText(contentsRect(), int(alignment()), shown);
}

void StyledLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    update();
}

QWidget *holdColumnWidth(QWidget *cell, int width)
{
    cell->setFixedWidth(width);
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Fixed);
    cell->setSizePolicy(policy);
    return cell;
}

StyledLabel *tableHeaderCell(const QString &text, bool alignEnd, QWidget *parent)
{
    return new StyledLabel(text, true, QColor(0x576862), alignEnd, 11, parent);
}

TableRowBox::TableRowBox(QList<QWidget *> cells, QList<int> flexes, bool dense, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    const int down = dense ? 8 : 10;
    row->setContentsMargins(4, down, 4, down);
    row->setSpacing(10);
    for (int i = 0; i < cells.size(); ++i) {
        QWidget *cell = cells[i];
        QSizePolicy policy = cell->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
        row->addWidget(cell, std::max(1, flexes.value(i, 1)), Qt::AlignVCenter);
    }
}

HairlineDivider::HairlineDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HairlineDivider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), palette::hoverFill);
}

QLabel *emptyNote(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, 12, 400, QColor(0x576862), parent);
    label->setObjectName(QStringLiteral("emptyNote"));
    label->setWordWrap(true);
    return label;
}

}  // namespace quoven
