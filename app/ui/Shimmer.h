#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

namespace quoven {

class MotionController;

// The owner of one shimmer sweep: when first shown it runs its 1200 ms
// sweep three times (not at all with reduced motion), then stays still. All
// skeleton bars inside it draw one continuous band across its whole box.
class ShimmerScope : public QWidget
{
    Q_OBJECT
public:
    explicit ShimmerScope(QWidget *child = nullptr, QWidget *parent = nullptr);

    MotionController *controller() const { return m_controller; }
    bool isSweeping() const;
    int sweepsDone() const { return m_sweeps; }
    static ShimmerScope *enclosing(const QWidget *widget);

Q_SIGNALS:
    void ticked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MotionController *m_controller;
    bool m_started = false;
    int m_sweeps = 0;
};

// A light grey rounded bar (#EEF3F1) of a loading placeholder; under a
// sweeping ShimmerScope a white band tilted 20° runs across it. Without a
// width it takes the width it is given.
class SkeletonBar final : public QWidget
{
    Q_OBJECT
public:
    SkeletonBar(std::optional<int> width, int height, double radius = 6, QWidget *parent = nullptr);

    // Whether the band is drawn now.
    bool isShimmering() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    double m_radius;
    QPointer<ShimmerScope> m_scope;
};

// Fades its child in over 220 ms (ease-out cubic) once, when first shown;
// at once with reduced motion.
class SkeletonFadeIn : public QWidget
{
    Q_OBJECT
public:
    explicit SkeletonFadeIn(QWidget *child, QWidget *parent = nullptr);
    double shownOpacity() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    MotionController *m_controller;
    QWidget *m_child;
    bool m_started = false;
};

}  // namespace quoven
