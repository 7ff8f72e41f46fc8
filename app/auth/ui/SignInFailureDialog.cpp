/*
 * A small modal dialog with a sign-in failure message and a Close button, which deletes itself
 * once closed.
 */
#include "auth/ui/SignInFailureDialog.h"

#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quoven {

SignInFailureDialog::SignInFailureDialog(ProviderContainer &container, const QString &message, QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(message))
    , m_close(new QPushButton)
{
    setObjectName(QStringLiteral("ket-qua-that-bai"));
    // Accepting the dialog deletes it, so it has to be created with new, and a caller must not use
    // a plain pointer to it after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    const AppLocalizations texts = appTextsOf(container);
    setWindowTitle(pickText(texts, QStringLiteral("Thất bại"), QStringLiteral("Failed")));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *title = new QLabel(windowTitle());
    title->setTextFormat(Qt::PlainText);
    title->setFont(appFont(18, 700));
    column->addWidget(title);
    m_message->setObjectName(QStringLiteral("ket-qua-loi"));
    // Plain text keeps Qt from guessing at rich text, so a message containing tags is shown letter
    // by letter.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(appFont(14, 400));
    m_message->setMinimumWidth(320);
    column->addWidget(m_message);
    m_close->setObjectName(QStringLiteral("ket-qua-dong"));
    m_close->setText(pickText(texts, QStringLiteral("Đóng"), QStringLiteral("Close")));
    m_close->setDefault(true);
    column->addWidget(m_close, 0, Qt::AlignRight);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quoven
