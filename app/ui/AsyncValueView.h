#pragma once

#include "core/enums/CoreEnums.h"
#include "core/state/AsyncValue.h"
#include "core/state/Watch.h"

#include <QPointer>
#include <QWidget>
#include <concepts>
#include <exception>
#include <functional>
#include <optional>

namespace quoven {

class MotionController;

// The phase an async value is shown in: data whenever a value is present
// (also while it reloads or after a failed reload), else loading, retrying
// or failed by its error and load.
template<class T>
AsyncPhase asyncPhaseOf(const AsyncValue<T> &value)
{
    return value.phase();
}
// A value is present next to the error of its last reload.
template<class T>
bool reloadFailed(const AsyncValue<T> &value)
{
    return value.hasValue() && value.hasError();
}

// What the non-data faces of an async view say and do.
struct AsyncViewSettings
{
    QString retryLabel{};  // "Thử lại" / "Retry"
    QString reconnectingText{};  // "Mất kết nối. Đang thử lại…" / "Connection lost. Retrying…"
    int padding = 24;
    QString fallbackErrorText{};  // when the mapper gives nothing
    std::function<std::optional<QString>(const std::exception_ptr &)> errorText{};
    // Makes the placeholder shown instead of the loading face (a skeleton).
    std::function<QWidget *()> loadingPlaceholder{};
    // Without it, the retrying and failed faces have no button.
    std::function<void()> onRetry{};
};

// The widget part of asyncValueView: shows one face at a time, and when a
// placeholder's first load ends it fades the placeholder out over the new
// face in 143 ms (replaced at once with reduced motion).
class AsyncFaceView : public QWidget
{
    Q_OBJECT
public:
    explicit AsyncFaceView(AsyncViewSettings settings, QWidget *parent = nullptr);
    ~AsyncFaceView() override;

    AsyncPhase phase() const { return m_phase; }
    QWidget *face() const { return m_face; }
    // The placeholder being faded out, if any.
    QWidget *fading() const { return m_fading; }
    const AsyncViewSettings &settings() const { return m_settings; }

protected:
    // Shows the face of `phase`; for data, `makeData` builds the data face
    // (called only when `dataChanged` or the face is not a data face yet).
    void present(AsyncPhase phase, const std::exception_ptr &error, bool dataChanged,
                 const std::function<QWidget *()> &makeData);
    // Shows a message panel without a button, named `objectName`.
    void presentPanel(const QString &objectName, const QString &message);
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeFace(AsyncPhase phase, const std::exception_ptr &error);
    void setFace(QWidget *face);
    void startFade(QWidget *placeholder);
    void clearFade();
    bool deferWhileDragging(AsyncPhase phase, const std::exception_ptr &error, bool dataChanged,
                            const std::function<QWidget *()> &makeData);

    // What arrived while a drag ran inside the face, shown once it ends.
    struct Deferred
    {
        AsyncPhase phase;
        std::exception_ptr error;
        bool dataChanged;
        std::function<QWidget *()> makeData;
    };
    std::optional<Deferred> m_deferred;

    AsyncViewSettings m_settings;
    AsyncPhase m_phase = AsyncPhase::loading;
    bool m_hasFace = false;
    QPointer<QWidget> m_face;
    QPointer<QWidget> m_fading;
    MotionController *m_fade;
};

// asyncValueView of one value type. setValue shows the new value's face; the
// data face is built again only when the value or the reload flag changed
// (types without == rebuild on every data value).
template<class T>
class AsyncValueView : public AsyncFaceView
{
public:
    // Builds the data face from the value and whether the last reload failed.
    using DataBuilder = std::function<QWidget *(const T &value, bool reloadFailed)>;

    AsyncValueView(DataBuilder builder, AsyncViewSettings settings, QWidget *parent = nullptr)
        : AsyncFaceView(std::move(settings), parent)
        , m_builder(std::move(builder))
    {
    }

    virtual void setValue(const AsyncValue<T> &value)
    {
        const bool failedReload = reloadFailed(value);
        bool changed = true;
        if constexpr (std::equality_comparable<T>) {
            changed = !m_shown || !value.value || !(*m_shown == *value.value) || failedReload != m_shownFailed;
        }
        if (value.value) {
            m_shown = value.value;
            m_shownFailed = failedReload;
        } else {
            m_shown.reset();
        }
        present(value.phase(), value.error, changed, [this, failedReload] { return m_builder(*m_shown, failedReload); });
    }

private:
    DataBuilder m_builder;
    std::optional<T> m_shown;
    bool m_shownFailed = false;
};

// The view of an async value with its four faces; `settings` carries the
// retry and reconnecting texts (loadViewSettings).
template<class T>
AsyncValueView<T> *asyncValueView(const AsyncValue<T> &value, typename AsyncValueView<T>::DataBuilder builder,
                                  AsyncViewSettings settings, QWidget *parent = nullptr)
{
    auto *view = new AsyncValueView<T>(std::move(builder), std::move(settings), parent);
    view->setValue(value);
    return view;
}

// The same with the two texts given one by one.
template<class T>
AsyncValueView<T> *asyncValueView(const AsyncValue<T> &value, typename AsyncValueView<T>::DataBuilder builder,
                                  QString retryLabel, QString reconnectingText, AsyncViewSettings settings = {},
                                  QWidget *parent = nullptr)
{
    settings.retryLabel = std::move(retryLabel);
    settings.reconnectingText = std::move(reconnectingText);
    return asyncValueView(value, std::move(builder), std::move(settings), parent);
}

// Keeps `view` showing `provider` until the view goes.
template<class T, class P>
void bindAsyncValue(AsyncValueView<T> *view, ProviderContainer &container, const P &provider)
{
    watch(view, container, provider, [view](const AsyncValue<T> &value) { view->setValue(value); });
}

}  // namespace quoven
