#include "reports/ui/ReportWidgets.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

QLabel *makeReportLabel(const QString &text, double px, int weight, const QColor &colour, int maxLines,
                        QWidget *parent)
{
    QLabel *label = maxLines <= 1 ? new ReportLineLabel(text, parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appFont(px, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    const QFontMetrics metrics(label->font());
    if (maxLines > 1) {
        label->setText(text);
        label->setWordWrap(true);
        label->setMaximumHeight(metrics.lineSpacing() * maxLines + 2);
    }
    return label;
}

ReportLineLabel::ReportLineLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QSize ReportLineLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ReportLineLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment() | Qt::TextSingleLine), shown);
}

ReportCardBox::ReportCardBox(int radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_border(palette::border)
{
}

void ReportCardBox::setBorderColour(const QColor &colour)
{
    m_border = colour;
    update();
}

void ReportCardBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(m_border, 1.5));
    painter.setBrush(palette::white);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

PillBar::PillBar(double fraction, int height, QColor fill, QColor track, QColor fillEnd, QWidget *parent)
    : QWidget(parent)
    , m_fraction(std::clamp(fraction, 0.0, 1.0))
    , m_height(height)
    , m_fill(fill)
    , m_track(track)
    , m_fillEnd(fillEnd)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PillBar::sizeHint() const
{
    return QSize(120, m_height);
}

QSize PillBar::minimumSizeHint() const
{
    return QSize(m_height, m_height);
}

void PillBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(0, (height() - m_height) / 2.0, width(), m_height);
    const double r = m_height / 2.0;
    painter.setBrush(m_track);
    painter.drawRoundedRect(track, r, r);
    if (m_fraction <= 0)
        return;
    QRectF filled = track;
    filled.setWidth(std::max(track.width() * m_fraction, double(m_height)));
    if (m_fillEnd.isValid()) {
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, m_fill);
        gradient.setColorAt(1, m_fillEnd);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(m_fill);
    }
    painter.drawRoundedRect(filled, r, r);
}

FitTextLabel::FitTextLabel(QString text, QFont font, QColor colour, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_font(std::move(font))
    , m_colour(colour)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

double FitTextLabel::scale() const
{
    const int natural = QFontMetrics(m_font).horizontalAdvance(m_text);
    if (natural <= 0 || natural <= width())
        return 1.0;
    return std::max(0.1, double(width()) / natural);
}

QSize FitTextLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return QSize(metrics.horizontalAdvance(m_text), metrics.height());
}

QSize FitTextLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(m_font).height());
}

void FitTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double s = scale();
    const QFontMetrics metrics(m_font);
    painter.translate(0, (height() - metrics.height() * s) / 2.0);
    painter.scale(s, s);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    painter.drawText(QPointF(0, metrics.ascent()), m_text);
}

ChartPlaceholder::ChartPlaceholder(bool vietnamese, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *text = makeReportLabel(vietnamese ? QStringLiteral("Chưa có số liệu để vẽ biểu đồ.")
                                              : QStringLiteral("No data to chart yet."),
                                   13, 400, palette::muted, 2, this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1, Qt::AlignCenter);
}

}  // namespace quoven
