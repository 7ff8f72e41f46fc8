#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace quoven::standin {

// The sessions a stand-in program has issued, kept in a small JSON file of
// its own so that a restart does not sign everybody out. A session is its
// id, its account's address and the SHA-256 of its current refresh token:
// the tokens themselves are never written.
struct KeptSession
{
    QString id;
    QString email;
    QString refreshDigest;
};

// The kept sessions; none when the file is missing. Nothing at all when
// the file is there but does not read as ours (it cannot be opened, is not
// JSON, or is JSON of another shape): the caller must not write over it.
std::optional<QList<KeptSession>> readSessionFile(const QString &path);
// Moves a file that did not read out of the way, beside it as
// "<name>.unreadable-<UTC stamp>" (with "-2", "-3" … when an earlier one
// has that name), so that its bytes are kept for a look. The new path; ""
// when it could not be moved.
QString setSessionFileAside(const QString &path, const QDateTime &now);
// Replaces the file as a whole (readable by its owner only); false when it
// cannot be written.
bool writeSessionFile(const QString &path, const QList<KeptSession> &sessions);
// The digest a refresh token is kept and looked up under.
QString refreshTokenDigest(const QString &refreshToken);

}  // namespace quoven::standin
