#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

// A body laid out by its own width: `modeFor` names the layout a width
// wants (a column count, table or list) and `build` makes it; the body is
// built again only when a resize asks for another mode. With `waitForWidth`
// the first build waits for the body's first resize or show: a new child is
// 100 px wide until its layout places it, and a body built for that width
// (a list, a scroll) would be thrown away at once for the width it gets.
class WidthModeBody final : public QWidget
{
    Q_OBJECT
public:
    WidthModeBody(std::function<int(int width)> modeFor, std::function<QWidget *(int mode)> build,
                  QWidget *parent = nullptr, bool waitForWidth = false);

    int mode() const { return m_mode; }
    QWidget *current() const { return m_current; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFor(int width);

    std::function<int(int)> m_modeFor;
    std::function<QWidget *(int)> m_build;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_current;
    int m_mode = -1;
};

}  // namespace quoven
