#include "SessionFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace quoven::standin {

namespace {
const QString kSessions = QStringLiteral("sessions");
const QString kId = QStringLiteral("id");
const QString kEmail = QStringLiteral("email");
const QString kDigest = QStringLiteral("refresh_sha256");
}  // namespace

QString refreshTokenDigest(const QString &refreshToken)
{
    return QString::fromLatin1(QCryptographicHash::hash(refreshToken.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QList<KeptSession> readSessionFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QList<KeptSession> sessions;
    for (const QJsonValue &value : document.object().value(kSessions).toArray()) {
        const QJsonObject o = value.toObject();
        KeptSession session{o.value(kId).toString(), o.value(kEmail).toString(), o.value(kDigest).toString()};
        if (!session.id.isEmpty() && !session.email.isEmpty() && session.refreshDigest.size() == 64)
            sessions.append(session);
    }
    return sessions;
}

bool writeSessionFile(const QString &path, const QList<KeptSession> &sessions)
{
    QJsonArray list;
    for (const KeptSession &session : sessions)
        list.append(QJsonObject{{kId, session.id}, {kEmail, session.email}, {kDigest, session.refreshDigest}});
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{kSessions, list}}).toJson(QJsonDocument::Compact));
    return file.commit();
}

}  // namespace quoven::standin
