#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

class QWidget;
class QWindow;

namespace quoven {

class PlatformServices;

// Calls `changed` whenever a full-window page may want another arrangement:
// when it is shown or resized, when the window it sits in is resized, and
// when that window is first on screen.
// It follows the page into whichever window the page is shown in. Owned by
// the page.
class WindowFollow final : public QObject
{
public:
    WindowFollow(QWidget *page, std::function<void()> changed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_changed;
};

// The size a full-window page lays out for: the window's width once the page
// has a parent; before it joins the main window, that window's size, so it
// is not built once more when it gets there.
QSize fullPageLayoutSize(const QWidget *page, const PlatformServices *services);

}  // namespace quoven
