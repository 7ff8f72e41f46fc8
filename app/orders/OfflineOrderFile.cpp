/*
 * Keeps the queue of offline orders in one JSON file and moves whatever cannot be read into a
 * second file beside it. read() sorts the stored elements into good records and damaged texts, and
 * rewrites the queue only after the damaged texts have been set aside. If setting aside fails, the
 * texts are remembered in m_notSetAside, and write() refuses to replace the queue until they have
 * been stored. Both files are replaced through writeAtomically, which syncs the new content before
 * it takes the old file's place.
 */
#include "orders/OfflineOrderFile.h"

#include "orders/OfflineOrderLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quoven {

namespace {

// Queued orders are looked up by this name alone, so changing it would leave those already on a
// device unread.
const QString offlineQueueFileName = QStringLiteral("ban_ngoai_tuyen.don_cho.v1.json");
const QString offlineDamagedFileName = QStringLiteral("ban_ngoai_tuyen.don_cho.v1.hong");

// A negative descriptor means there is no open file and counts as a failed sync.
bool offlineSyncHandle(int fd)
{
    if (fd < 0)
        return false;
#ifdef Q_OS_WIN
    return ::_commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// The rename itself is durable only once the folder's entry is on the disk.
void offlineSyncFolder(const QString &folder)
{
#ifndef Q_OS_WIN
    // O_DIRECTORY makes the open fail if the path is not a folder. The outcome is not reported to
    // the caller.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

// A QJsonDocument holds only an object or an array at its top level, so any other value is wrapped
// in an array and the brackets are cut off: 5 becomes [5], then 5 again.
QByteArray offlineElementText(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

}  // namespace

OfflineOrderFile::OfflineOrderFile(QString folder)
    : m_folder(std::move(folder))
{
}

// Qt derives this folder from the organization and application names, so changing either one moves
// the place where the queue is looked for.
QString OfflineOrderFile::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString OfflineOrderFile::queuePath() const
{
    return QDir(m_folder).filePath(offlineQueueFileName);
}

QString OfflineOrderFile::damagedPath() const
{
    return QDir(m_folder).filePath(offlineDamagedFileName);
}

OfflineQueueRead OfflineOrderFile::read()
{
    // Texts held from an earlier read are still in the queue file, since write() would not replace
    // it, so this read finds them again.
    m_notSetAside.clear();
    OfflineQueueRead result;
    QFile file(queuePath());
    // No file is the normal form of an empty queue, whereas a file that exists but cannot be
    // opened throws, so that it is not mistaken for one.
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly))
        throw OfflineQueueReadFailure(QStringLiteral("không mở được %1: %2").arg(file.fileName(), file.errorString()).toStdString());
    const QByteArray text = file.readAll();
    file.close();
    if (text.trimmed().isEmpty())
        return result;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] kho đơn chờ không phải danh sách JSON; chuyển sang"
                                            << offlineDamagedFileName;
        // The file is replaced only once the text is safe in the damaged file.
        if (quarantine({text}))
            write({});
        else
            holdUnreadable({text});
        // The whole text counts as one unreadable item, however many orders it held.
        result.unreadable = 1;
        return result;
    }

    QList<QByteArray> damaged;
    QList<OfflineOrder> records;
    const QJsonArray list = document.array();
    for (const QJsonValue &element : list) {
        if (!element.isObject()) {
            damaged << offlineElementText(element);
            continue;
        }
        // The catch sits inside the loop, so one unreadable order does not cost the others.
        try {
            records << offlineOrderFromJson(element.toObject());
        } catch (const OfflineRecordUnreadable &e) {
            qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] một đơn chờ không đọc được:" << e.what();
            damaged << offlineElementText(element);
        }
    }
    // One key, one record: the later one is the newer (an enqueue moves a
    // key to the end), so it wins.
    QSet<QString> seen;
    bool duplicates = false;
    // Going from the end meets the newest record of a key first, and removing at i leaves the
    // lower indexes still to be visited unchanged. Keys A, B, A lose the first A and leave B, A.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        if (seen.contains(records.at(i).key)) {
            records.removeAt(i);
            duplicates = true;
        } else {
            seen.insert(records.at(i).key);
        }
    }
    const bool moved = damaged.isEmpty() || quarantine(damaged);
    if (!moved)
        holdUnreadable(damaged);
    // A queue that read without damage or duplicates is not rewritten. If the damaged texts could
    // not be set aside, the file stays as it was, duplicates included.
    if (moved && (!damaged.isEmpty() || duplicates)) {
        try {
            write(records);
        } catch (const OfflineQueueWriteFailure &e) {
            // The readable records are still in memory and in the old file.
            qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] không ghi lại được kho đơn chờ:" << e.what();
        }
    }
    result.records = records;
    result.unreadable = int(damaged.size());
    return result;
}

// Remembering the texts is what makes write() hold back; without it the next save would erase
// their only copy.
void OfflineOrderFile::holdUnreadable(const QList<QByteArray> &texts)
{
    m_notSetAside = texts;
    qCWarning(lcOfflineQueue).noquote()
        << "[ban-ngoai-tuyen] chưa cất được phần không đọc được; giữ nguyên kho đơn chờ và không ghi đè";
}

void OfflineOrderFile::write(const QList<OfflineOrder> &records)
{
    // The file still holds texts that could not be read and are nowhere
    // else: they are set aside first, or the file is left as it is.
    if (!m_notSetAside.isEmpty()) {
        if (!quarantine(m_notSetAside))
            throw OfflineQueueWriteFailure(
                QStringLiteral("kho đơn chờ %1 còn phần không đọc được chưa cất sang %2; không ghi đè")
                    .arg(queuePath(), damagedPath())
                    .toStdString());
        // Cleared only after they are stored, so later writes do not append the same texts again.
        m_notSetAside.clear();
    }
    if (records.isEmpty()) {
        // An empty queue is stored as no file, which read() takes as empty. The folder is synced
        // afterwards so that the removal also reaches the disk.
        removeQueueFile();
        offlineSyncFolder(m_folder);
        return;
    }
    writeAtomically(queuePath(), offlineQueueToText(records));
}

void OfflineOrderFile::removeQueueFile()
{
    QFile file(queuePath());
    if (file.exists() && !file.remove())
        throw OfflineQueueWriteFailure(
            QStringLiteral("không xoá được %1: %2").arg(file.fileName(), file.errorString()).toStdString());
}

void OfflineOrderFile::writeAtomically(const QString &path, const QByteArray &text)
{
    // QSaveFile does not create folders, so the folder must exist before it is opened.
    if (!QDir().mkpath(m_folder))
        throw OfflineQueueWriteFailure(QStringLiteral("không tạo được thư mục %1").arg(m_folder).toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OfflineQueueWriteFailure(
            QStringLiteral("không mở được %1 để ghi: %2").arg(path, file.errorString()).toStdString());
    // The order matters: flush hands the buffered bytes to the system, and only then can the sync
    // put them on the disk. Both come before commit, or a power cut could leave the new file in
    // place without its content.
    if (file.write(text) != text.size() || !file.flush() || !offlineSyncHandle(file.handle())) {
        // Taken before cancelWriting, so the message tells of the write that failed.
        const QString why = file.errorString();
        file.cancelWriting();
        throw OfflineQueueWriteFailure(QStringLiteral("không ghi được %1: %2").arg(path, why).toStdString());
    }
    if (!file.commit())
        throw OfflineQueueWriteFailure(
            QStringLiteral("không thay được %1: %2").arg(path, file.errorString()).toStdString());
    offlineSyncFolder(m_folder);
}

// Appends the texts to those already set aside, one after another on new lines, and returns false
// instead of throwing, so that callers can keep the queue file as it is.
bool OfflineOrderFile::quarantine(const QList<QByteArray> &texts)
{
    if (texts.isEmpty())
        return true;
    QByteArray old;
    QFile existing(damagedPath());
    if (existing.exists() && existing.open(QIODevice::ReadOnly)) {
        old = existing.readAll();
        existing.close();
    }
    QByteArray next = old;
    for (const QByteArray &text : texts) {
        if (!next.isEmpty())
            next += '\n';
        next += text;
    }
    // Capped: the oldest texts go first, cut at a line so no text is left
    // half. A single text bigger than the cap keeps its tail.
    if (next.size() > damagedCapBytes) {
        // With 12 bytes "aaaa\nbbbb\ncc" and a cap of 8, cut starts at 4, finds the line end there
        // and moves to 5, leaving the 7 bytes "bbbb\ncc". Without a line end after the cut,
        // exactly the last damagedCapBytes bytes stay.
        qsizetype cut = next.size() - damagedCapBytes;
        const qsizetype lineEnd = next.indexOf('\n', cut);
        cut = lineEnd >= 0 ? lineEnd + 1 : cut;
        next = next.mid(cut);
        qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] tệp đơn hỏng chạm giới hạn; bỏ các đoạn cũ nhất";
    }
    try {
        writeAtomically(damagedPath(), next);
        return true;
    } catch (const OfflineQueueWriteFailure &e) {
        qCWarning(lcOfflineQueue).noquote() << "[ban-ngoai-tuyen] không lưu được đơn hỏng:" << e.what();
        return false;
    }
}

}  // namespace quoven
