#pragma once

#include <QList>
#include <QWidget>
#include <optional>

namespace quoven {

class MotionController;

// Shows one of its pages; a change of index slides the new page 30 px in
// from the side it lies on (from the right when the index grows) while it
// fades in, with the old page visible beneath for the first 40 % of the
// 220 ms run. Every page is kept alive while hidden.
class IndexedSlideSwitcher : public QWidget
{
    Q_OBJECT
public:
    explicit IndexedSlideSwitcher(QList<QWidget *> pages = {}, QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    void setIndex(int index);
    int index() const { return m_index; }
    std::optional<int> previousIndex() const { return m_previous; }
    int direction() const { return m_direction; }
    MotionController *controller() const { return m_controller; }

    // Applies the layers for controller value v (also called on every tick).
    void applyLayers();
    // The current page's horizontal offset and opacity now.
    double currentOffset() const;
    double currentOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_pages;
    int m_index = 0;
    std::optional<int> m_previous;
    int m_direction = 1;
    MotionController *m_controller;
};

}  // namespace quoven
