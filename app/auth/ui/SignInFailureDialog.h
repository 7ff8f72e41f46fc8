#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quoven {

class ProviderContainer;

// The failure result the sign-in page shows when the account may not use
// this app: "Thất bại" / "Failed", the sentence and "Đóng" / "Close". Opened
// window-modal with open(); it deletes itself when closed.
class SignInFailureDialog : public QDialog
{
    Q_OBJECT
public:
    SignInFailureDialog(ProviderContainer &container, const QString &message, QWidget *parent);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *closeButton() const { return m_close; }

private:
    QLabel *m_message;
    QPushButton *m_close;
};

}  // namespace quoven
