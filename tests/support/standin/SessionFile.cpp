/*
 * Stores sessions as JSON and gives them back after a restart, with a digest standing for each
 * refresh token. Reading comes first; when it yields nullopt, the file has to be moved aside
 * before a write, since a write replaces whatever is at the path. The functions share nothing but
 * the key names below, which reader and writer must agree on.
 */
#include "SessionFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace quoven::standin {

namespace {
const QString kSessions = QStringLiteral("sessions");
const QString kId = QStringLiteral("id");
const QString kEmail = QStringLiteral("email");
const QString kDigest = QStringLiteral("refresh_sha256");
}  // namespace

// The hex form has 64 characters for the 32 bytes of SHA-256, the length readSessionFile checks
// for.
QString refreshTokenDigest(const QString &refreshToken)
{
    return QString::fromLatin1(QCryptographicHash::hash(refreshToken.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<QList<KeptSession>> readSessionFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QList<KeptSession>();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(kSessions).isArray())
        return std::nullopt;
    const QJsonArray list = document.object().value(kSessions).toArray();
    // One entry that is not an object makes the whole file unreadable, whereas an object with an
    // empty or missing field is just skipped below.
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue &value) { return value.isObject(); }))
        return std::nullopt;
    QList<KeptSession> sessions;
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        KeptSession session{o.value(kId).toString(), o.value(kEmail).toString(), o.value(kDigest).toString()};
        if (!session.id.isEmpty() && !session.email.isEmpty() && session.refreshDigest.size() == 64)
            sessions.append(session);
    }
    return sessions;
}

QString setSessionFileAside(const QString &path, const QDateTime &now)
{
    const QString stem = path + QStringLiteral(".unreadable-") + now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-%1").arg(n);
    // QFile::rename never replaces a file that is already there.
    return QFile::rename(path, aside) ? aside : QString();
}

bool writeSessionFile(const QString &path, const QList<KeptSession> &sessions)
{
    QJsonArray list;
    for (const KeptSession &session : sessions)
        list.append(QJsonObject{{kId, session.id}, {kEmail, session.email}, {kDigest, session.refreshDigest}});
    // The data goes to a temporary file that takes the old one's place in commit(), which also
    // reports an earlier failed write; until then the previous sessions stay intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{kSessions, list}}).toJson(QJsonDocument::Compact));
    return file.commit();
}

}  // namespace quoven::standin
