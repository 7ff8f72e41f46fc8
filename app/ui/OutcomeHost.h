#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quoven {

// Where an action started from a widget shows its dialogs and its outcome.
// The widget itself may be rebuilt by a reload or a live event while its
// confirm dialog is open; the window holding it lives on. When that window
// is a dialog that has closed meanwhile, the window under it takes over.
// Made while the widget is still there.
class OutcomeHost
{
public:
    explicit OutcomeHost(QWidget *context);

    // The nearest window still there; none when every one has gone.
    QWidget *widget() const;
    explicit operator bool() const { return widget() != nullptr; }

private:
    QList<QPointer<QWidget>> m_windows;
};

}  // namespace quoven
