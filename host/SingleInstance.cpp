/*
 * Opens the socket only for a start that claimGuard() accepts.
 */
#include "host/SingleInstance.h"

namespace quoven {

bool SingleInstance::claim()
{
    m_first = claimGuard();
    if (m_first)
        listen();
    return m_first;
}

bool commandLineMentionsHidden(const QString &commandLine)
{
    // Longer words match too, such as "--hidden-x".
    return commandLine.contains(QStringLiteral("--hidden"), Qt::CaseSensitive);
}

}  // namespace quoven
