#pragma once

#include <QJsonArray>
#include <QString>
#include <optional>
#include <stdexcept>

namespace quoven {

// Writing a copy failed; the older copy, if any, is still whole.
class OfflineMenuWriteFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The offline menu copies on disk: one file per store and list, under
// "<folder>/ban_ngoai_tuyen.dem.v1/<store>/<list>.json".
//
// Store ids and list names come from the server, so they never reach a path
// as they are: each path part is a digest of the text, which cannot climb
// out of the folder and does not depend on the file system's idea of case.
// The file also names its store and list, and a copy is served only for
// the very store and list it names.
//
// A copy is replaced whole (written beside it, then renamed over it), so a
// crash during a write leaves the older copy.
class OfflineMenuFiles
{
public:
    // Makes the folder when missing. Throws OfflineMenuWriteFailure when it
    // cannot be made.
    explicit OfflineMenuFiles(const QString &dataFolder);

    const QString &folder() const { return m_folder; }

    // The stored list; none when there is no copy, or it cannot be read or
    // belongs elsewhere (logged: such a copy counts as none).
    std::optional<QJsonArray> read(const QString &storeId, const QString &name) const;
    // Throws OfflineMenuWriteFailure.
    void write(const QString &storeId, const QString &name, const QJsonArray &rows) const;

    QString pathOf(const QString &storeId, const QString &name) const;

private:
    QString m_folder;
};

}  // namespace quoven
