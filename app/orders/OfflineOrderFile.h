#pragma once

#include "orders/OfflineOrder.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace quoven {

// The queue file could not be written (or the folder not made): the change
// it carried did not happen.
class OfflineQueueWriteFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The queue file exists but cannot be opened for reading.
class OfflineQueueReadFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a read of the queue file found.
struct OfflineQueueRead
{
    QList<OfflineOrder> records;
    // Stored texts that could not be read and were moved to the damaged file.
    int unreadable = 0;
};

// The stored queue: the JSON array of records in its own file in the app's
// data folder ("ban_ngoai_tuyen.don_cho.v1.json"), kept apart from the
// preferences because it grows and every record is cash already taken.
//
// Every write replaces the file as a whole: the new text goes to a temporary
// file in the same folder, is flushed to the disk, and is renamed over the
// old one, so a crash at any moment leaves either the old queue or the new
// one. A write returns only once the text is on the disk.
//
// Texts that cannot be read go to the damaged file beside it
// ("ban_ngoai_tuyen.don_cho.v1.hong"), one per line, for someone to recover
// by hand; it is capped, oldest texts dropped first.
class OfflineOrderFile
{
public:
    explicit OfflineOrderFile(QString folder);

    // The app's data folder (QStandardPaths::AppDataLocation).
    static QString defaultFolder();

    QString queuePath() const;
    QString damagedPath() const;

    // Reads the queue. A record that cannot be read is moved to the damaged
    // file and the others are kept; a text that is not a JSON array at all is
    // moved there whole. When anything was moved, the queue file is rewritten
    // with the readable records. Of two records with one key only the later
    // one is kept. Throws OfflineQueueReadFailure when the file cannot be
    // opened.
    OfflineQueueRead read();

    // Replaces the stored queue; an empty list removes the file. Throws
    // OfflineQueueWriteFailure, leaving the old file as it was. While the
    // file holds texts that could not be read and could not be moved to the
    // damaged file, every write first tries that move again and, when it
    // fails once more, is refused: the file is never replaced before what it
    // alone holds is safe.
    void write(const QList<OfflineOrder> &records);

    // Adds texts to the damaged file; false (logged) when it cannot be
    // written, and then the queue file is left as it is.
    bool quarantine(const QList<QByteArray> &texts);

    // Whether unreadable texts of the last read are still only in the queue
    // file, so that writes are refused.
    bool holdsUnreadable() const { return !m_notSetAside.isEmpty(); }

    static constexpr qint64 damagedCapBytes = 1024 * 1024;

    virtual ~OfflineOrderFile() = default;

protected:
    // The two ways the folder is changed; a test puts a failing disk here.
    virtual void writeAtomically(const QString &path, const QByteArray &text);
    virtual void removeQueueFile();

private:
    void holdUnreadable(const QList<QByteArray> &texts);

    QString m_folder;
    QList<QByteArray> m_notSetAside;
};

}  // namespace quoven
