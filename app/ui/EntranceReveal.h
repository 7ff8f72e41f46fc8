#pragma once

#include <QWidget>

namespace quoven {

class MotionController;

// k of the staggered entrance for item `index` at timeline value v (0..1 of
// 440 ms): each item moves for 200 ms, starting 30 ms after the previous
// one; the ninth and later all start at 240 ms.
double staggerProgress(int index, double v);

// The owner of a page's staggered entrance: after the page's first two
// frames its 440 ms timeline runs once; inside a directional page, under a
// SkipEntranceScope or with reduced motion everything shows at once.
class EntranceReveal : public QWidget
{
    Q_OBJECT
public:
    explicit EntranceReveal(QWidget *child = nullptr, bool slideOnly = false, QWidget *parent = nullptr);

    MotionController *controller() const { return m_controller; }
    bool isSlideOnly() const { return m_slideOnly; }
    static EntranceReveal *enclosing(const QWidget *widget);

protected:
    void showEvent(QShowEvent *event) override;

private:
    MotionController *m_controller;
    bool m_slideOnly;
    bool m_started = false;
};

// One item of an EntranceReveal: drawn 8 px low and transparent until its
// slot of the timeline, then rising and fading in (only rising when the
// reveal is slide-only).
class StaggeredEntrance : public QWidget
{
    Q_OBJECT
public:
    StaggeredEntrance(int index, QWidget *child, QWidget *parent = nullptr);

    int index() const { return m_index; }
    // The offset (px down) and opacity it is drawn with now.
    double shownOffset() const;
    double shownOpacity() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void attach();
    void apply();
    double progress() const;
    bool animating() const;

    int m_index;
    EntranceReveal *m_scope = nullptr;
};

}  // namespace quoven
