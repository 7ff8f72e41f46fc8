/*
 * Keeps each raw menu list as a small JSON file that carries its own store id and list name beside
 * the rows. Reading and writing both derive the path from the same pair of texts, and reading then
 * checks that pair against the file's contents before handing out the rows. The two report trouble
 * differently: a read logs it and answers with no copy, while a write throws and leaves the
 * decision to its caller.
 */
#include "menu/OfflineMenuFiles.h"

#include "menu/OfflineMenuLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace quoven {

namespace {

// These names are the format on disk: changing one makes the copies already stored unfindable or
// unreadable.
const QString offlineMenuFolderName = QStringLiteral("ban_ngoai_tuyen.dem.v1");
const QString offlineMenuStoreKey = QStringLiteral("store_id");
const QString offlineMenuNameKey = QStringLiteral("name");
const QString offlineMenuRowsKey = QStringLiteral("rows");

// 128 bits of SHA-256 in lower-case hex: short enough for the path limits of
// Windows, and the file's own store and name settle any doubt.
QString offlineMenuPathPart(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

}  // namespace

OfflineMenuFiles::OfflineMenuFiles(const QString &dataFolder)
    : m_folder(QDir(dataFolder).filePath(offlineMenuFolderName))
{
    // The empty path is refused explicitly, since QDir takes it as the current directory and the
    // copies would land wherever the app was started.
    if (dataFolder.isEmpty() || !QDir().mkpath(m_folder))
        throw OfflineMenuWriteFailure("cannot make the offline menu folder");
}

QString OfflineMenuFiles::pathOf(const QString &storeId, const QString &name) const
{
    return QDir(m_folder).filePath(offlineMenuPathPart(storeId) + u'/' + offlineMenuPathPart(name)
                                   + QStringLiteral(".json"));
}

std::optional<QJsonArray> OfflineMenuFiles::read(const QString &storeId, const QString &name) const
{
    QFile file(pathOf(storeId, name));
    // A missing file is the normal state before the first write, so it is not logged, unlike the
    // failures below.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] không mở được bản lưu" << name << ':'
                                           << file.errorString();
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Safe to take before the error check: after a failed parse the document is null, its object
    // is empty and the looked-up value is undefined, so isArray is false.
    const QJsonObject copy = document.object();
    const QJsonValue rows = copy.value(offlineMenuRowsKey);
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !rows.isArray()) {
        qCWarning(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] bản lưu" << name << "bị hỏng, bỏ qua:"
                                           << (parseError.error != QJsonParseError::NoError
                                                   ? parseError.errorString()
                                                   : QStringLiteral("không phải danh sách"));
        return std::nullopt;
    }
    // Compared as JSON values, so a missing key or a number in place of the text also counts as a
    // mismatch.
    if (copy.value(offlineMenuStoreKey) != QJsonValue(storeId) || copy.value(offlineMenuNameKey) != QJsonValue(name)) {
        qCWarning(lcOfflineMenu).noquote() << "[ban-ngoai-tuyen] bản lưu" << name
                                           << "thuộc cửa hàng hoặc danh sách khác, bỏ qua";
        return std::nullopt;
    }
    return rows.toArray();
}

void OfflineMenuFiles::write(const QString &storeId, const QString &name, const QJsonArray &rows) const
{
    const QString path = pathOf(storeId, name);
    // The constructor makes only the top folder; each store's own folder appears with its first
    // write.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw OfflineMenuWriteFailure("cannot make the store's offline menu folder");
    const QJsonObject copy{{offlineMenuStoreKey, storeId}, {offlineMenuNameKey, name}, {offlineMenuRowsKey, rows}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OfflineMenuWriteFailure(file.errorString().toStdString());
    const QByteArray bytes = QJsonDocument(copy).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size()) {
        // The reason is copied before cancelWriting, so the exception carries the error of the
        // write itself.
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw OfflineMenuWriteFailure(reason);
    }
    // Only commit puts the new file in place of the old one; on each earlier exit QSaveFile
    // discards its temporary file.
    if (!file.commit())
        throw OfflineMenuWriteFailure(file.errorString().toStdString());
}

}  // namespace quoven
