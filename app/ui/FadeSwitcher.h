#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>

namespace quoven {

class MotionController;

// Cross-fades between children keyed by a text: a new key fades the new
// child in (ease-out) while the old one fades out (ease-in, 0.65 of the
// time). Both sit in one stack aligned centre-left.
class FadeSwitcher : public QWidget
{
    Q_OBJECT
public:
    FadeSwitcher(std::chrono::milliseconds forward, double risePx, QWidget *parent = nullptr);

    // A new key starts a switch; the same key just replaces nothing.
    void setChild(const QString &key, QWidget *child);
    QString key() const { return m_key; }
    QWidget *child() const { return m_child; }
    QWidget *outgoing() const { return m_outgoing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(QWidget *child);
    void applyIncoming(double a);
    void applyOutgoing(double a);

    std::chrono::milliseconds m_forward;
    double m_rise;
    QString m_key;
    bool m_hasKey = false;
    QPointer<QWidget> m_child;
    QPointer<QWidget> m_outgoing;
    MotionController *m_in;
    MotionController *m_out;
};

// The store chip's cross-fade: 220 ms in, 143 ms out.
class KeyedFadeSwitcher : public FadeSwitcher
{
    Q_OBJECT
public:
    explicit KeyedFadeSwitcher(QWidget *parent = nullptr);
};

// The status chip's switch: 180 ms in, 117 ms out, the new chip rising 6 px.
class StatusChipSwitcher : public FadeSwitcher
{
    Q_OBJECT
public:
    explicit StatusChipSwitcher(QWidget *parent = nullptr);
};

}  // namespace quoven
