/*
 * Keeps one child widget built for the mode its width asks for, and replaces that child when a
 * resize or the first show asks for another.
 */
#include "reports/ui/WidthModeBody.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace quoven {

WidthModeBody::WidthModeBody(std::function<int(int)> modeFor, std::function<QWidget *(int)> build, QWidget *parent,
                             bool waitForWidth)
    : QWidget(parent)
    , m_modeFor(std::move(modeFor))
    , m_build(std::move(build))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (!waitForWidth)
        buildFor(width());
}

void WidthModeBody::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_current)
        buildFor(width());
}

void WidthModeBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    buildFor(event->size().width());
}

void WidthModeBody::buildFor(int width)
{
    const int wanted = m_modeFor(width);
    if (wanted == m_mode && m_current)
        return;
    m_mode = wanted;
    // The old body is hidden at once but deleted later, from the event loop, since its own code
    // may still be running when the resize arrives.
    if (m_current) {
        m_current->hide();
        m_column->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = m_build(wanted);
    m_column->addWidget(m_current);
}

}  // namespace quoven
