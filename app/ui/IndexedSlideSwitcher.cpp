/*
 * Stacks the pages in one widget and animates a change of index by sliding and fading the new page
 * over the old one. The controller's value is the clock: setIndex records the old index and the
 * direction and starts a run, and each value change leads back to applyLayers. That method works
 * out visibility, offset, opacity and stacking afresh from the two indexes and the value, so it
 * can be called at any time.
 */
#include "ui/IndexedSlideSwitcher.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"

#include <QResizeEvent>

namespace quoven {

using namespace std::chrono_literals;

IndexedSlideSwitcher::IndexedSlideSwitcher(QList<QWidget *> pages, QWidget *parent)
    : QWidget(parent)
    , m_controller(new MotionController(220ms, 1.0, this))
{
    // addPage ends in applyLayers, which reads the controller, so the controller must exist before
    // the first page goes in.
    for (QWidget *page : pages)
        addPage(page);
    connect(m_controller, &MotionController::valueChanged, this, [this] { applyLayers(); });
    connect(m_controller, &MotionController::completed, this, [this] { applyLayers(); });
    applyLayers();
}

void IndexedSlideSwitcher::addPage(QWidget *page)
{
    page->setParent(this);
    page->setGeometry(rect());
    m_pages.append(page);
    applyLayers();
}

void IndexedSlideSwitcher::setIndex(int index)
{
    if (index == m_index)
        return;
    const int old = m_index;
    m_index = index;
    if (animationsDisabled()) {
        m_previous.reset();
        m_controller->setValue(1.0);
        applyLayers();
        return;
    }
    m_previous = old;
    m_direction = old < index ? 1 : -1;
    m_controller->forward(0.0);
    applyLayers();
}

double IndexedSlideSwitcher::currentOffset() const
{
    // A growing index starts at +30 px and a shrinking one at -30 px; both reach 0 at value 1.0.
    return m_direction * 30.0 * (1.0 - curves::easeOutCubic.transform(m_controller->value()));
}

double IndexedSlideSwitcher::currentOpacity() const
{
    return curves::pageFade(m_controller->value());
}

void IndexedSlideSwitcher::applyLayers()
{
    const double v = m_controller->value();
    // The old index is range-checked because setIndex accepts any number, -1 included.
    const bool previousShown = m_previous && *m_previous != m_index && *m_previous >= 0
                               && *m_previous < m_pages.size() && v < 0.4;
    for (int i = 0; i < m_pages.size(); ++i) {
        QWidget *page = m_pages.at(i);
        const bool current = i == m_index;
        const bool previous = previousShown && i == *m_previous;
        page->setVisible(current || previous);
        // Only the current page takes the pointer.
        page->setAttribute(Qt::WA_TransparentForMouseEvents, !current);
        MotionEffect *effect = MotionEffect::of(page);
        if (current) {
            effect->setTranslation(QPointF(currentOffset(), 0));
            effect->setOpacity(currentOpacity());
        } else {
            effect->setTranslation(QPointF());
            effect->setOpacity(1.0);
        }
    }
    // The order of the two raises matters: the current page comes last and so ends on top of the
    // fading-out one.
    if (previousShown)
        m_pages.at(*m_previous)->raise();
    if (m_index >= 0 && m_index < m_pages.size())
        m_pages.at(m_index)->raise();
}

QSize IndexedSlideSwitcher::sizeHint() const
{
    QSize s;
    // Takes in hidden pages too, so the hint doesn't change with the index.
    for (QWidget *page : m_pages)
        s = s.expandedTo(page->sizeHint());
    return s;
}

QSize IndexedSlideSwitcher::minimumSizeHint() const
{
    QWidget *current = m_pages.value(m_index);
    return current ? current->minimumSizeHint() : QSize();
}

void IndexedSlideSwitcher::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *page : m_pages)
        page->setGeometry(rect());
}

}  // namespace quoven
