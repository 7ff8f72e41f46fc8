/*
 * Swaps the single face widget of an async view as its phase changes. A new state goes through
 * present(), which either holds it back during a drag, keeps the current face, or builds a new one
 * and hands it to setFace(). When a placeholder gives way, it leaves the layout and lives on as
 * m_fading, an overlay that startFade() animates and clearFade() removes. m_face and m_fading
 * therefore name different widgets, and the order of those steps keeps the overlay from being
 * deleted early.
 */
#include "ui/AsyncValueView.h"

#include "ui/theme/Curves.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/MotionController.h"
#include "ui/MotionEffect.h"
#include "ui/ProgressRing.h"
#include "ui/ReorderableList.h"
#include "ui/StatusMessagePanel.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

using namespace std::chrono_literals;

AsyncFaceView::AsyncFaceView(AsyncViewSettings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_fade(new MotionController(143ms, 0.0, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The placeholder goes from opaque at t = 0 to invisible at t = 1. The ease-in curve makes it
    // leave slowly at first: halfway in time a cubic has covered about an eighth of the way.
    connect(m_fade, &MotionController::valueChanged, this, [this](double t) {
        if (m_fading)
            MotionEffect::of(m_fading)->setOpacity(1.0 - curves::easeInCubic.transform(t));
    });
    connect(m_fade, &MotionController::completed, this, [this] { clearFade(); });
}

AsyncFaceView::~AsyncFaceView() = default;

void AsyncFaceView::present(AsyncPhase phase, const std::exception_ptr &error, bool dataChanged,
                            const std::function<QWidget *()> &makeData)
{
    // Has to come before any member changes, so that a held-back state leaves m_phase describing
    // the face still on screen.
    if (deferWhileDragging(phase, error, dataChanged, makeData))
        return;
    m_deferred.reset();
    // Read before m_phase is overwritten below; afterwards the old phase is lost.
    const bool wasLoading = m_hasFace && m_phase == AsyncPhase::loading;
    const bool placeholderShown = wasLoading && bool(m_settings.loadingPlaceholder);
    if (m_hasFace && phase == m_phase && phase == AsyncPhase::data && !dataChanged)
        return;
    if (m_hasFace && phase == m_phase && phase == AsyncPhase::loading)
        return;  // the placeholder keeps its shimmer
    m_phase = phase;
    m_hasFace = true;

    QWidget *next = phase == AsyncPhase::data ? makeData() : makeFace(phase, error);
    // Loading appears without a fade, and a fade still running from an earlier load is cut short.
    if (phase == AsyncPhase::loading) {
        clearFade();
        setFace(next);
        return;
    }
    if (placeholderShown && !animationsDisabled() && m_face) {
        // The placeholder stays, fading out above the new face.
        QWidget *old = m_face;
        // Taking the placeholder out of the layout and clearing m_face hides it from setFace(),
        // which would otherwise hide and delete it.
        layout()->removeWidget(old);
        m_face = nullptr;
        setFace(next);
        startFade(old);
        return;
    }
    setFace(next);
}

bool AsyncFaceView::deferWhileDragging(AsyncPhase phase, const std::exception_ptr &error, bool dataChanged,
                                       const std::function<QWidget *()> &makeData)
{
    // A row dragged out of the face is carried by QDrag::exec's nested event
    // loop: replacing the face there would delete the list under the drag.
    ReorderableList *dragging = ReorderableList::runningDrag();
    // A drag in some other list does not hold this view back; the list must be the face itself or
    // sit inside it.
    if (!dragging || !m_face || (m_face != dragging && !m_face->isAncestorOf(dragging)))
        return false;
    const bool hooked = m_deferred.has_value();
    // The newest state replaces the held one, but dataChanged sticks: true followed by false stays
    // true, because the first change has not been drawn yet.
    m_deferred = Deferred{phase, error, dataChanged || (hooked && m_deferred->dataChanged), makeData};
    if (!hooked) {
        // Connected once per held state. The queued call lets the drag's signal finish before the
        // list is replaced, and the single shot leaves no connection behind for the next drag.
        connect(
            dragging, &ReorderableList::dragFinished, this,
            [this] {
                if (!m_deferred)
                    return;
                // Moved out and cleared first, because present() may hold the state back again and
                // fill m_deferred anew.
                const Deferred next = std::move(*m_deferred);
                m_deferred.reset();
                present(next.phase, next.error, next.dataChanged, next.makeData);
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    return true;
}

QWidget *AsyncFaceView::makeFace(AsyncPhase phase, const std::exception_ptr &error)
{
    StatusMessagePanel::Settings panel;
    panel.padding = m_settings.padding;
    switch (phase) {
    case AsyncPhase::loading:
        if (m_settings.loadingPlaceholder)
            return m_settings.loadingPlaceholder();
        panel.leading = new ProgressRing(36, 4.5, palette::brandTeal);
        break;
    case AsyncPhase::retrying:
        panel.message = m_settings.reconnectingText;
        panel.smallLeading = new ProgressRing(14, 2, palette::brandTeal);
        panel.actionLabel = m_settings.retryLabel;
        panel.action = m_settings.onRetry;
        break;
    case AsyncPhase::failed: {
        // Stays empty when there is no mapper, no error, or the mapper returns nothing; the
        // fallback text is used in each case.
        std::optional<QString> sentence;
        if (m_settings.errorText && error)
            sentence = m_settings.errorText(error);
        panel.message = sentence.value_or(m_settings.fallbackErrorText);
        panel.actionLabel = m_settings.retryLabel;
        panel.action = m_settings.onRetry;
        break;
    }
    case AsyncPhase::data:
        break;
    }
    if (panel.leading) {
        // The ring centred in the panel.
        auto *centre = new QWidget;
        auto *row = new QHBoxLayout(centre);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(panel.leading, 0, Qt::AlignCenter);
        panel.leading = centre;
    }
    auto *face = new StatusMessagePanel(std::move(panel));
    face->setObjectName(enumName(phase) + QStringLiteral("Face"));
    return face;
}

void AsyncFaceView::presentPanel(const QString &objectName, const QString &message)
{
    if (m_hasFace && m_face && m_face->objectName() == objectName)
        return;
    // Recording a phase other than data makes the next data state build its face even when the
    // value has not changed.
    m_phase = AsyncPhase::failed;
    m_hasFace = true;
    clearFade();
    StatusMessagePanel::Settings panel;
    panel.padding = 24;
    panel.message = message;
    auto *face = new StatusMessagePanel(std::move(panel));
    face->setObjectName(objectName);
    setFace(face);
}

void AsyncFaceView::setFace(QWidget *face)
{
    if (m_face) {
        layout()->removeWidget(m_face);
        m_face->hide();
        // Deleted later because this call may come from a signal of the face itself, such as its
        // retry button.
        m_face->deleteLater();
    }
    m_face = face;
    if (face)
        layout()->addWidget(face);
}

void AsyncFaceView::startFade(QWidget *placeholder)
{
    clearFade();
    m_fading = placeholder;
    placeholder->setParent(this);
    // Clicks pass through to the new face underneath while the placeholder fades.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Outside the layout nothing sizes the placeholder, so it is fitted here and again in
    // resizeEvent().
    placeholder->setGeometry(rect());
    placeholder->show();
    placeholder->raise();
    m_fade->setValue(0.0);
    // Two turns of the event loop, so the new face has been laid out and
    // painted once before the placeholder starts to fade.
    QPointer<QWidget> guard(placeholder);
    QTimer::singleShot(0, this, [this, guard] {
        QTimer::singleShot(0, this, [this, guard] {
            // In those two turns the placeholder may have been deleted or replaced by another
            // fade; then nothing starts.
            if (guard && guard == m_fading)
                m_fade->forward(0.0);
        });
    });
}

void AsyncFaceView::clearFade()
{
    m_fade->stop();
    if (m_fading) {
        m_fading->hide();
        m_fading->deleteLater();
    }
    m_fading = nullptr;
}

void AsyncFaceView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fading)
        m_fading->setGeometry(rect());
}

}  // namespace quoven
