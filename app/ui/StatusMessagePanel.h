#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace quoven {

// The message panel of the load and error views: a leading view alone, or a
// centred message (with an optional small leading view) and, when an
// action is given, a button under it.
class StatusMessagePanel : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QString message;
        QWidget *leading = nullptr;
        int padding = 24;
        QString actionLabel;
        QWidget *smallLeading = nullptr;
        std::function<void()> action;
    };

    explicit StatusMessagePanel(Settings settings, QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QWidget *actionButton() const { return m_action; }

private:
    QLabel *m_message = nullptr;
    QWidget *m_action = nullptr;
};

}  // namespace quoven
