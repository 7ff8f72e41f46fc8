/*
 * Owns a randomly named temporary folder and writes or removes files in it. The constructor either
 * leaves a usable folder or throws ExportFileFailure, so the other methods rely on m_dir without
 * checking it. Writing and removing both pass the name through safeFileName, so the same given
 * name leads to the same path. A failed write throws, while a failed removal is ignored.
 */
#include "orders/PrivateExportDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quoven {

PrivateExportDir::PrivateExportDir(const QString &base)
{
    const QString parent = base.isEmpty() ? QDir::tempPath() : base;
    m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/quoven-export-XXXXXX"));
    if (!m_dir->isValid())
        throw ExportFileFailure("export folder: " + m_dir->errorString().toStdString());
#ifdef Q_OS_UNIX
    // mkdtemp already makes it 0700; said again so no umask or platform
    // difference can widen it.
    if (::chmod(QFile::encodeName(m_dir->path()).constData(), S_IRWXU) != 0)
        throw ExportFileFailure(std::string("export folder: ") + std::strerror(errno));
#endif
}

// Defined here because the header only forward-declares QTemporaryDir, and the unique_ptr needs
// the complete type to delete it.
PrivateExportDir::~PrivateExportDir() = default;

QString PrivateExportDir::path() const
{
    return m_dir->path();
}

QString PrivateExportDir::safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool reserved = c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"'
            || c == u'<' || c == u'>' || c == u'|' || c.category() == QChar::Other_Control || c.isNull();
        safe += reserved ? QChar(u'_') : c;
    }
    // Trimmed before the check below, so " .. " becomes ".." and ends as "file". A name such as
    // "a/b:c" is stored as "a_b_c".
    safe = safe.trimmed();
    if (safe.isEmpty() || safe == u"." || safe == u"..")
        safe = QStringLiteral("file");
    return safe;
}

QString PrivateExportDir::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString safe = safeFileName(name);
    const QString full = m_dir->path() + u'/' + safe;
    // O_EXCL and NewOnly refuse an existing name, so an earlier file has to go first.
    removeFile(safe);
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(full);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw ExportFileFailure(std::string("export file: ") + std::strerror(errno));
    qsizetype written = 0;
    // write may take fewer bytes than asked, so each round goes on from `written`. Empty `bytes`
    // skip the loop and leave an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Kept before close and unlink, which may overwrite errno.
            const int err = errno;
            ::close(fd);
            ::unlink(native.constData());
            throw ExportFileFailure(std::string("export file: ") + std::strerror(err));
        }
        written += n;
    }
    // close can report a write error that came late, so it counts as a failed write and the file
    // is removed.
    if (::close(fd) != 0) {
        ::unlink(native.constData());
        throw ExportFileFailure("export file: close failed");
    }
#else
    if (QFileInfo(full).isSymLink())
        throw ExportFileFailure("export file: a link stands in the way");
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        throw ExportFileFailure("export file: " + file.errorString().toStdString());
#endif
    return full;
}

void PrivateExportDir::removeFile(const QString &name)
{
    const QString full = m_dir->path() + u'/' + safeFileName(name);
#ifdef Q_OS_UNIX
    // unlink removes a link itself, never what it points at.
    ::unlink(QFile::encodeName(full).constData());
#else
    QFile::remove(full);
#endif
}

PrivateExportDir &appExportDir()
{
    // Built by the first call. When the constructor throws, nothing is kept and the next call
    // tries again.
    static PrivateExportDir dir;
    return dir;
}

}  // namespace quoven
