#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

class QTemporaryDir;

namespace quoven {

// Writing an exported file failed (no private folder, a name that cannot be
// made safe, a write error).
class ExportFileFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A folder of this run only, for the files handed to the share facility or
// the printer: made fresh under the temp directory with a random name and
// mode 0700, removed with everything in it when the object goes (the app
// keeps one for its whole run, so a shared file stays readable while the
// program that opened it needs it).
class PrivateExportDir
{
public:
    // `base` is where the folder is made; empty: the system temp directory.
    explicit PrivateExportDir(const QString &base = {});
    ~PrivateExportDir();
    PrivateExportDir(const PrivateExportDir &) = delete;
    PrivateExportDir &operator=(const PrivateExportDir &) = delete;

    QString path() const;

    // The name as it is stored: path separators, the characters file systems
    // reserve and control characters become "_"; "." and ".." and an empty
    // name cannot stay as they are. The result is always one plain name.
    static QString safeFileName(const QString &name);

    // Writes `bytes` as safeFileName(name) directly inside the folder,
    // replacing an earlier file of that name. The file is created exclusively
    // and never through a link. Answers the file's full path.
    QString writeFile(const QString &name, const QByteArray &bytes);

    // Removes one earlier written file (only names inside the folder).
    void removeFile(const QString &name);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The app's folder for exports, made on first use.
PrivateExportDir &appExportDir();

}  // namespace quoven
