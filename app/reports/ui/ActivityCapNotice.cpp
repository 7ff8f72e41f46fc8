/*
 * Lays one word-wrapped label in a padded column and paints a tinted rounded box behind it, sized
 * from the widget's own rectangle, so the box follows the height the text takes.
 */
#include "reports/ui/ActivityCapNotice.h"

#include "reports/ActivityLogRules.h"
#include "ui/FieldFrame.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {
const QColor capNoticeBlue{0x25, 0x63, 0xEB};
}  // namespace

ActivityCapNotice::ActivityCapNotice(qsizetype count, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activity-cap-notice"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    m_label = plainLabel(activityCapNoticeText(count, texts.isVietnamese() ? QStringLiteral("vi") : QStringLiteral("en")),
                         13, 500, QColor(0x24, 0x60, 0xE5));
    m_label->setWordWrap(true);
    column->addWidget(m_label);
}

QString ActivityCapNotice::text() const
{
    return m_label->text();
}

void ActivityCapNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = capNoticeBlue;
    fill.setAlphaF(0.08);
    QColor edge = capNoticeBlue;
    edge.setAlphaF(0.35);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel outline inside the widget and on pixel centres: at a
    // width of 100 it runs from 0.5 to 99.5 and is not cut at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace quoven
