#include "shell/root/PlaceholderPages.h"

#include "auth/AuthController.h"
#include "core/errors/FriendlyError.h"
#include "core/texts/AppTexts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Plain text keeps markup in a location or an error message from being interpreted; it is shown as
// written.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Runs the sign-in and tells the page how it ended; the page may be closed
// meanwhile (the router leaves "/login" as soon as the status changes).
QCoro::Task<> runSignIn(std::shared_ptr<AuthController> controller, QString email, QString password,
                        QPointer<QLabel> error, QPointer<QPushButton> button, AppLocalizations texts)
{
    // The arguments are taken by value because the coroutine outlives the call in submit();
    // references to its temporaries would dangle after the first suspension.
    try {
        const SignedInUser user = co_await controller->signInWithPassword(email, password);
        // The sign-in itself succeeded here, so a user without the needed role gets an explanation
        // rather than an exception.
        if (error && !user.isOwnerOrManager()) {
            error->setText(pickText(texts,
                                    QStringLiteral("Bạn không có quyền truy cập. Ứng dụng này dành cho chủ quán, quản lý "
                                                   "và nhân sự; nhân viên khác vui lòng dùng app Nhân viên."),
                                    QStringLiteral("You don't have access. This app is for the owner, managers and HR; "
                                                   "other staff should use the Staff app.")));
        }
    } catch (...) {
        // std::current_exception() holds the error only while this handler runs, so the text is
        // made here.
        if (error)
            error->setText(friendlyError(std::current_exception(), texts));
    }
    // Reached after success, refusal and failure alike, so the form can be used again if it is
    // still open.
    if (button)
        button->setEnabled(true);
}

}  // namespace

// The page is returned without a parent, so the caller has to place or delete it. The location is
// also stored as a dynamic property, readable with property("location").
QWidget *makePlaceholderPage(const QString &vi, const QString &en, const QString &location,
                             ProviderContainer &container)
{
    const AppLocalizations texts = appTextsOf(container);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("placeholderPage"));
    page->setProperty("location", location);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(plainLabel(pickText(texts, vi, en), page));
    layout->addWidget(plainLabel(location, page));
    layout->addStretch();
    return page;
}

LoginPlaceholderPage::LoginPlaceholderPage(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("loginPage"));
    const AppLocalizations texts = appTextsOf(container);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(pickText(texts, QStringLiteral("Đăng nhập"), QStringLiteral("Sign in")), this));
    auto *form = new QFormLayout;
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("email"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(pickText(texts, QStringLiteral("E-mail"), QStringLiteral("E-mail")), m_email);
    form->addRow(pickText(texts, QStringLiteral("Mật khẩu"), QStringLiteral("Password")), m_password);
    layout->addLayout(form);
    m_error = plainLabel(QString(), this);
    m_error->setObjectName(QStringLiteral("error"));
    layout->addWidget(m_error);
    m_signIn = new QPushButton(pickText(texts, QStringLiteral("Đăng nhập"), QStringLiteral("Sign in")), this);
    m_signIn->setObjectName(QStringLiteral("signIn"));
    layout->addWidget(m_signIn);
    layout->addStretch();
    connect(m_signIn, &QPushButton::clicked, this, &LoginPlaceholderPage::submit);
    // Enter in the password field submits too, and that signal does not depend on the button being
    // enabled.
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPlaceholderPage::submit);
}

void LoginPlaceholderPage::submit()
{
    // Stops a second sign-in when Enter is pressed while one is still running.
    if (!m_signIn->isEnabled())
        return;
    m_signIn->setEnabled(false);
    m_error->clear();
    // Spaces around the e-mail are dropped, but the password is passed on exactly as typed, since
    // spaces may belong to it.
    runSignIn(m_container.read(authControllerProvider), m_email->text().trimmed(), m_password->text(),
              QPointer<QLabel>(m_error), QPointer<QPushButton>(m_signIn), appTextsOf(m_container));
}

PlaceholderShell::PlaceholderShell()
    : m_stack(new QStackedWidget)
{
    m_stack->setObjectName(QStringLiteral("placeholderShell"));
}

QWidget *PlaceholderShell::shellWidget()
{
    return m_stack;
}

// Pass a page other than the one on show: the current page is scheduled for deletion before the
// new one is added.
void PlaceholderShell::showPage(QWidget *page, const QString &location)
{
    Q_UNUSED(location)
    if (QWidget *old = m_stack->currentWidget()) {
        // removeWidget() only takes the page out of the stack. deleteLater() then lets a handler
        // of the old page that caused this navigation finish first.
        m_stack->removeWidget(old);
        old->deleteLater();
    }
    // Adding the page makes the stack its parent and so its owner.
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

}  // namespace quoven
