/*
 * Paints the white card and, in TitledSection, stacks a header grid and the content inside it. The
 * trailing control starts beside the title, and a resize picks its cell again from the new width
 * through placeTrailing.
 */
#include "ui/AppCard.h"

#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

AppCard::AppCard(QWidget *child, QMargins padding, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    if (child)
        column->addWidget(child);
}

void AppCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1.5));
    p.setBrush(palette::white);
    // Half of the 1.5 px pen falls outside the path, so the 0.75 px inset keeps the whole border
    // within the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
}

TitledSection::TitledSection(Settings settings, QWidget *parent)
    : AppCard(nullptr, {16, 16, 16, 16}, parent)
    , m_trailing(settings.trailing)
{
    if (!settings.key.isEmpty())
        setObjectName(settings.key);
    // The base constructor made this column and, given no child, left it empty, so the header goes
    // in first.
    auto *column = qobject_cast<QVBoxLayout *>(layout());

    m_titleBlock = new QWidget;
    auto *titles = new QVBoxLayout(m_titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    m_title = plainLabel(settings.title, 15, 700, palette::ink);
    m_title->setWordWrap(true);
    titles->addWidget(m_title);
    if (settings.subtitle) {
        auto *sub = plainLabel(*settings.subtitle, 12, 400, QColor(0x576862));
        sub->setWordWrap(true);
        titles->addWidget(sub);
    }

    m_header = new QGridLayout;
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setHorizontalSpacing(12);
    m_header->setVerticalSpacing(10);
    m_header->addWidget(m_titleBlock, 0, 0, Qt::AlignTop);
    m_header->setColumnStretch(0, 1);
    column->addLayout(m_header);
    if (m_trailing)
        placeTrailing(true);
    column->addSpacing(14);
    if (settings.content)
        column->addWidget(settings.content);
}

void TitledSection::placeTrailing(bool beside)
{
    // m_placed lets the first call through whatever the side; later calls stop here unless the
    // side changes, so an ordinary resize leaves the grid alone.
    if (!m_trailing || (m_placed && beside == m_beside))
        return;
    m_placed = true;
    m_beside = beside;
    m_header->removeWidget(m_trailing);
    // Below the title the control spans both columns and has no alignment, so it fills the width.
    if (beside)
        m_header->addWidget(m_trailing, 0, 1, Qt::AlignTop | Qt::AlignRight);
    else
        m_header->addWidget(m_trailing, 1, 0, 1, 2);
}

void TitledSection::resizeEvent(QResizeEvent *event)
{
    AppCard::resizeEvent(event);
    // The width is the whole card's, padding included: 639 puts the control below, 640 beside.
    placeTrailing(event->size().width() >= 640);
}

}  // namespace quoven
