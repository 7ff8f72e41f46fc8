#pragma once

#include <QDialog>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class QVariantAnimation;

namespace quoven {

// How a dialog ended: the value it was closed with, or none when dismissed.
// Lives apart from the dialog so that a caller awaiting it is answered even
// when the dialog widget is already gone.
class DialogOutcome final : public QObject
{
    Q_OBJECT
public:
    bool isSettled() const { return m_settled; }
    const QVariant &value() const { return m_value; }
    void settle(QVariant value);

Q_SIGNALS:
    void settled();

private:
    bool m_settled = false;
    QVariant m_value;
};

struct AppDialogOptions
{
    bool barrierDismissible = false;  // a click outside the card closes it
    bool dismissWithEsc = true;
    // Return and Enter close it when nothing inside (a focused button) took
    // them.
    bool dismissWithEnter = false;
};

// The modal layer of one dialog: a frameless window over the whole window of
// its context with a black barrier at 54 % and the dialog card centred on
// it. The barrier is painted over a picture of the window taken when the
// dialog opens (and again when the window is resized), not through a
// translucent window: without a compositing window manager a translucent
// window paints black. The card follows its content's height (data arriving,
// an error line appearing) up to the window's height, where its body scrolls. It opens in 220 ms (fade in, scale 0.96 to 1) and closes in 220 ms
// (fade only, gone after 65 % of the time); with reduced motion it just
// fades over 100 ms. The outcome is settled when the close begins; the
// widget deletes itself when the closing motion ends. A press while it
// closes ends the motion at once and goes to the window under it, so the
// first click after a close is never lost to the fading layer. The second
// press of a double click never closes it from the barrier: the click that
// began it was meant for the page, before the dialog was there.
class DialogRoute final : public QDialog
{
    Q_OBJECT
public:
    DialogRoute(QWidget *context, AppDialogOptions options);
    ~DialogRoute() override;

    // Takes ownership of the card.
    void setCard(QWidget *card);
    QWidget *card() const { return m_card; }

    // Starts closing with `value` (a second close does nothing).
    void closeWith(QVariant value);
    // Starts closing without a value.
    void dismiss() { closeWith(QVariant()); }
    bool isClosing() const { return m_closing; }

    std::shared_ptr<DialogOutcome> outcome() const { return m_outcome; }
    const AppDialogOptions &options() const { return m_options; }

    // The opening/closing value t (0 hidden … 1 shown) and what it draws.
    double transitionValue() const { return m_t; }
    double cardOpacity() const;
    double cardScale() const;

    // The route holding `widget`, if any.
    static DialogRoute *enclosing(const QWidget *widget);

    // Calls `callback` once, when the route is first shown (at once when it
    // already was).
    void whenShown(std::function<void()> callback);

    void done(int r) override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followContext();
    void takeBackdrop();
    void placeCard();
    void schedulePlaceCard();
    void applyTransition();
    void runTo(double target);
    void finishNow();
    // Sends a copy of `event` to the window under the dialog, at the same
    // place on screen.
    void handToContext(const QMouseEvent &event, QEvent::Type type);

    AppDialogOptions m_options;
    QPointer<QWidget> m_contextWindow;
    QPointer<QWidget> m_card;
    QPixmap m_backdrop;
    bool m_placeQueued = false;
    std::shared_ptr<DialogOutcome> m_outcome;
    QVariantAnimation *m_animation;
    double m_t = 0.0;
    bool m_closing = false;
    bool m_shownOnce = false;
    bool m_finished = false;
    // A press was handed to the window under the dialog; its release follows.
    bool m_handedPress = false;
    std::vector<std::function<void()>> m_onShown;
};

// A button's action that closes `route` without a value, and does nothing
// once the route is gone.
inline std::function<void()> dismissRouteAction(QPointer<DialogRoute> route)
{
    return [route] {
        if (route)
            route->dismiss();
    };
}

}  // namespace quoven
