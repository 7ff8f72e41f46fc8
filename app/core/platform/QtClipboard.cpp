/*
 * Passes plain text to and from the system clipboard; the QGuiApplication must exist before either
 * call.
 */
#include "core/platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quoven {

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

}  // namespace quoven
