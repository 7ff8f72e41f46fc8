#include "ui/DialogRoute.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/MotionEffect.h"
#include "ui/theme/Palette.h"
#include "core/time/Clock.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWindow>
#include <utility>

namespace quoven {

namespace {

constexpr int openMs = 220;
constexpr int reducedMs = 100;
// Room the card leaves to the window's edges.
constexpr int insetX = 40;
constexpr int insetY = 24;
// The picture follows the window's own repaints, at most this often: a
// window that repaints continuously (a spinner) is not grabbed every frame.
constexpr std::chrono::milliseconds backdropFollowDelay{40};
const char *const backdropQueuedProperty = "quovenBackdropQueued";

}  // namespace

void DialogOutcome::settle(QVariant value)
{
    if (m_settled)
        return;
    m_settled = true;
    m_value = std::move(value);
    Q_EMIT settled();
}

namespace {

// The window a new dialog stands over: the context's, or, when that is a
// dialog already closing (a form whose save succeeded, fading out while its
// result opens), the window under it. Over the closing dialog the new one
// would take its picture of the form and keep it after the form had gone.
QWidget *standingWindowFor(QWidget *context)
{
    QWidget *window = context ? context->window() : nullptr;
    while (auto *route = qobject_cast<DialogRoute *>(window)) {
        if (!route->isClosing() || !route->parentWidget())
            break;
        window = route->parentWidget()->window();
    }
    return window;
}

}  // namespace

DialogRoute::DialogRoute(QWidget *context, AppDialogOptions options)
    : QDialog(standingWindowFor(context), Qt::Dialog | Qt::FramelessWindowHint)
    , m_options(options)
    , m_contextWindow(standingWindowFor(context))
    , m_outcome(std::make_shared<DialogOutcome>())
    , m_animation(new QVariantAnimation(this))
{
    // Opaque on purpose: the barrier is painted over a picture of the window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(false);
    setWindowModality(Qt::WindowModal);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toDouble();
        applyTransition();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_closing && !m_finished) {
            m_finished = true;
            QDialog::done(QDialog::Rejected);
            deleteLater();
        }
    });
    if (m_contextWindow)
        m_contextWindow->installEventFilter(this);
    followContext();
}

DialogRoute::~DialogRoute()
{
    // Gone without a close (its window went away): the caller still hears.
    m_outcome->settle(QVariant());
}

void DialogRoute::setCard(QWidget *card)
{
    if (m_card)
        m_card->removeEventFilter(this);
    m_card = card;
    card->setParent(this);
    card->installEventFilter(this);
    card->show();
    applyTransition();
    placeCard();
}

DialogRoute *DialogRoute::enclosing(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *route = qobject_cast<DialogRoute *>(const_cast<QWidget *>(w)))
            return route;
    }
    return nullptr;
}

void DialogRoute::whenShown(std::function<void()> callback)
{
    if (m_shownOnce)
        callback();
    else
        m_onShown.push_back(std::move(callback));
}

double DialogRoute::cardOpacity() const
{
    if (animationsDisabled())
        return m_t;
    if (!m_closing)
        return curves::easeOutCubic.transform(m_t);
    // Closing: ease-in over the first 65 % of the time, then invisible.
    const double x = std::clamp((m_t - 0.35) / 0.65, 0.0, 1.0);
    return 1.0 - curves::easeInCubic.transform(1.0 - x);
}

double DialogRoute::cardScale() const
{
    if (animationsDisabled() || m_closing)
        return 1.0;
    return 0.96 + 0.04 * curves::easeOutCubic.transform(m_t);
}

void DialogRoute::closeWith(QVariant value)
{
    if (m_closing)
        return;
    m_closing = true;
    m_outcome->settle(std::move(value));
    if (!isVisible()) {
        m_finished = true;
        QDialog::done(QDialog::Rejected);
        deleteLater();
        return;
    }
    runTo(0.0);
}

void DialogRoute::done(int)
{
    dismiss();
}

void DialogRoute::reject()
{
    dismiss();
}

void DialogRoute::runTo(double target)
{
    m_animation->stop();
    const double span = std::abs(target - m_t);
    const int total = animationsDisabled() ? reducedMs : openMs;
    m_animation->setStartValue(m_t);
    m_animation->setEndValue(target);
    m_animation->setDuration(std::max(1, int(total * span)));
    m_animation->start();
}

void DialogRoute::applyTransition()
{
    if (m_card) {
        auto *effect = MotionEffect::of(m_card);
        effect->setOpacity(cardOpacity());
        effect->setScale(cardScale());
    }
    update();
}

void DialogRoute::followContext()
{
    if (m_contextWindow)
        setGeometry(m_contextWindow->geometry());
    else
        resize(800, 600);
}

void DialogRoute::takeBackdrop()
{
    setProperty(backdropQueuedProperty, false);
    // The window renders itself into the picture; what covers it on screen
    // (this dialog included) is not in it.
    m_backdrop = m_contextWindow && m_contextWindow->isVisible() ? m_contextWindow->grab() : QPixmap();
    update();
}

void DialogRoute::schedulePlaceCard()
{
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    // After the card's own layout has settled on its new content.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeQueued = false;
            placeCard();
        },
        Qt::QueuedConnection);
}

void DialogRoute::placeCard()
{
    if (!m_card)
        return;
    const int availW = std::max(0, width() - 2 * insetX);
    const int availH = std::max(0, height() - 2 * insetY);
    const int w = std::min(m_card->maximumWidth(), availW);
    int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : m_card->sizeHint().height();
    h = std::clamp(h, std::min(m_card->minimumHeight(), availH), std::min(m_card->maximumHeight(), availH));
    m_card->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void DialogRoute::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (!m_backdrop.isNull())
        p.drawPixmap(rect(), m_backdrop);
    else
        p.fillRect(event->rect(), palette::pageBackground);
    p.fillRect(event->rect(), QColor(0, 0, 0, int(std::lround(0x8A * std::clamp(m_t, 0.0, 1.0)))));
}

void DialogRoute::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeCard();
}

void DialogRoute::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_options.dismissWithEsc)
            dismiss();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_options.dismissWithEnter) {
        if (!event->isAutoRepeat())
            dismiss();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogRoute::finishNow()
{
    if (m_finished)
        return;
    m_animation->stop();
    m_finished = true;
    // Hidden at once: the window under it is no longer blocked by it.
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

void DialogRoute::handToContext(const QMouseEvent &event, QEvent::Type type)
{
    QWindow *target = m_contextWindow ? m_contextWindow->windowHandle() : nullptr;
    if (!target)
        return;
    const QPointF global = event.globalPosition();
    QMouseEvent copy(type, target->mapFromGlobal(global), target->mapFromGlobal(global), global, event.button(),
                     event.buttons(), event.modifiers(), event.pointingDevice());
    copy.setTimestamp(event.timestamp());
    QCoreApplication::sendEvent(target, &copy);
}

void DialogRoute::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_closing) {
        finishNow();
        m_handedPress = true;
        handToContext(*event, QEvent::MouseButtonPress);
        return;
    }
    const bool onBarrier = !m_card || !m_card->geometry().contains(event->position().toPoint());
    if (onBarrier && m_options.barrierDismissible)
        dismiss();
}

void DialogRoute::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Closing: it is a press like any other, for the window under it.
    if (m_closing) {
        mousePressEvent(event);
        return;
    }
    event->accept();
}

void DialogRoute::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (std::exchange(m_handedPress, false))
        handToContext(*event, QEvent::MouseButtonRelease);
}

void DialogRoute::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    followContext();
    takeBackdrop();
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    runTo(1.0);
    auto callbacks = std::move(m_onShown);
    for (auto &cb : callbacks)
        cb();
}

void DialogRoute::closeEvent(QCloseEvent *event)
{
    // The window manager's close goes through the same motion.
    if (!m_finished) {
        event->ignore();
        dismiss();
        return;
    }
    QDialog::closeEvent(event);
}

bool DialogRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contextWindow && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        followContext();
        if (event->type() == QEvent::Resize && isVisible())
            takeBackdrop();
    }
    // The window is about to repaint what changed under the dialog (a list
    // that loaded, a page transition that ended, a badge that appeared):
    // the picture is taken again once it has, so the barrier shows the
    // window as it is, not as it was when the dialog opened.
    if (watched == m_contextWindow && event->type() == QEvent::UpdateRequest && isVisible()
        && !property(backdropQueuedProperty).toBool()) {
        setProperty(backdropQueuedProperty, true);
        appClock().singleShot(backdropFollowDelay, this, [this] {
            if (isVisible() && property(backdropQueuedProperty).toBool())
                takeBackdrop();
        });
    }
    // The card's content changed its size: data arrived, an error line
    // appeared. The card is placed by hand, so it is measured again.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        schedulePlaceCard();
    return QDialog::eventFilter(watched, event);
}

}  // namespace quoven
