#pragma once

#include "ui/router/AppRouter.h"
#include "core/state/ProviderContainer.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quoven {

// A page that only names its location, for screens not built yet.
QWidget *makePlaceholderPage(const QString &vi, const QString &en, const QString &location,
                             ProviderContainer &container);

// The sign-in page until the real one exists: e-mail, password and a button
// that runs the password sign-in.
class LoginPlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPlaceholderPage(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *signInButton() const { return m_signIn; }
    QLabel *errorLabel() const { return m_error; }

private:
    void submit();

    ProviderContainer &m_container;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_signIn = nullptr;
    QLabel *m_error = nullptr;
};

// The signed-in frame until the home shell exists: a stack of pages.
class PlaceholderShell final : public ShellHost
{
public:
    PlaceholderShell();
    QWidget *shellWidget() override;
    void showPage(QWidget *page, const QString &location) override;

private:
    QStackedWidget *m_stack;
};

}  // namespace quoven
