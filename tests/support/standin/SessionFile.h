#pragma once

#include <QList>
#include <QString>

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

// The kept sessions; none when the file is missing or not ours.
QList<KeptSession> readSessionFile(const QString &path);
// Replaces the file as a whole (readable by its owner only); false when it
// cannot be written.
bool writeSessionFile(const QString &path, const QList<KeptSession> &sessions);
// The digest a refresh token is kept and looked up under.
QString refreshTokenDigest(const QString &refreshToken);

}  // namespace quoven::standin
