#pragma once

#include <QObject>

class QSocketNotifier;

namespace quoven::standin {

// Ends the event loop cleanly on SIGTERM and SIGINT. The signal handler only
// writes a byte to a socket pair; the quit happens in the event loop.
class QuitOnSignal : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

    bool isActive() const { return m_notifier != nullptr; }

private:
    QSocketNotifier *m_notifier = nullptr;
};

}  // namespace quoven::standin
