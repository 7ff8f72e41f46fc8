#pragma once

#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class MotionController;

// The one-time entrance of a value widget: it may start after the widget's
// first show, once, when animation is wanted and not switched off.
struct EntranceOnce
{
    bool animate = false;
    bool started = false;
    bool played = false;

    // Marks the first show; true when the entrance should be tried now.
    bool markShown();
    // True once, when the widget should start its entrance now; a wish to
    // animate while motion is off still counts as played.
    bool take(const QWidget *widget);
};

// Opacity of the pulse at t (0..1 of 540 ms): full for the first 220 ms,
// then one dip to 0.55 and back.
double pulseOpacity(double t);
// The integer the count-up shows at t (0..1 of 480 ms).
qint64 countUpValue(qint64 target, double t);
// The chart reveal at t (0..1 of 920 ms): the uncovered fraction (600 ms)
// and the tail value (0.6, then the snappy settle spring to 1 over 320 ms).
double chartRevealFraction(double t);
double chartTailValue(double t);

// Dims its child once, briefly, when the shown value changes (a changed
// total on the dashboard). A pulse due while the widget is hidden plays
// when it is shown again.
class PulseOnChange : public QWidget
{
    Q_OBJECT
public:
    explicit PulseOnChange(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setValue(const QVariant &value);
    bool isPending() const { return m_pending; }
    MotionController *controller() const { return m_controller; }
    double shownOpacity() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tryStart();

    QVariant m_value;
    bool m_pending = false;
    MotionController *m_controller;
};

// A number that counts up from 0 to its target the first time it is shown
// with animate set (480 ms, ease-out), then just shows the target.
class CountUpNumber : public QLabel
{
    Q_OBJECT
public:
    using Formatter = std::function<QString(qint64)>;
    explicit CountUpNumber(qint64 target = 0, bool animate = true, Formatter formatter = {}, QWidget *parent = nullptr);

    void setTarget(qint64 target, bool animate);
    qint64 target() const { return m_target; }
    qint64 shownValue() const;
    bool hasPlayed() const { return m_entrance.played; }
    MotionController *controller() const { return m_controller; }

    // On: a number wider than the label is drawn shrunk to its width (key
    // figures in narrow tiles), instead of being cut.
    void setFitToWidth(bool on);
    // The scale the text is drawn at (1 when it fits or fitting is off).
    double fitScale() const;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void maybePlay();
    void render();

    qint64 m_target;
    bool m_fitToWidth = false;
    EntranceOnce m_entrance;
    Formatter m_formatter;
    MotionController *m_controller;
};

// Clips its child at a moving right edge (width × fraction).
class RevealClipper : public QWidget
{
    Q_OBJECT
public:
    explicit RevealClipper(QWidget *child = nullptr, QWidget *parent = nullptr);
    // none: no clipping.
    void setFraction(std::optional<double> fraction);
    std::optional<double> fraction() const { return m_fraction; }

private:
    std::optional<double> m_fraction;
};

// Uncovers a chart from left to right the first time it is shown with
// animate set, then lets the builder settle its tail (the last segment).
class ChartReveal : public QWidget
{
    Q_OBJECT
public:
    ChartReveal(QWidget *child, bool animate, QWidget *parent = nullptr);
    void setAnimate(bool animate);
    // The tail value for the builder: none while not running.
    std::optional<double> tailValue() const;
    bool hasPlayed() const { return m_entrance.played; }
    MotionController *controller() const { return m_controller; }
    RevealClipper *clipper() const { return m_clipper; }

Q_SIGNALS:
    void tailValueChanged(std::optional<double> tail);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void maybePlay();
    void apply();

    EntranceOnce m_entrance;
    MotionController *m_controller;
    RevealClipper *m_clipper;
};

}  // namespace quoven
