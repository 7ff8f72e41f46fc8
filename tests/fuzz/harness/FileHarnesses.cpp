// The files the app keeps and reads back: the offline order queue and the
// offline menu copies. Each input is the file's text; what reads is written
// back and must read again the same.

#include "FuzzTargets.h"

#include "menu/MenuRecords.h"
#include "menu/OfflineMenuFiles.h"
#include "orders/OfflineOrderFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace quoven::fuzz {

namespace {

[[noreturn]] void fuzzFinding(const char *what)
{
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// One folder for the whole run: a fresh one per input would cost more than
// the reading.
const QString &fuzzFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

bool putFile(const QString &path, QByteArrayView bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace

void fuzzOfflineQueueFile(QByteArrayView bytes)
{
    OfflineOrderFile file(fuzzFolder() + QStringLiteral("/queue"));
    QFile::remove(file.damagedPath());
    if (!putFile(file.queuePath(), bytes))
        return;
    OfflineQueueRead first;
    try {
        first = file.read();
    } catch (const std::exception &) {
        return;
    }
    try {
        file.write(first.records);
    } catch (const std::exception &) {
        return;
    }
    const OfflineQueueRead again = file.read();
    if (again.unreadable != 0 || again.records != first.records)
        fuzzFinding("the offline queue does not read back what it wrote");
}

void fuzzMenuCopyFiles(QByteArrayView bytes)
{
    static const QString store = QStringLiteral("store-demo-1");
    static const QString name = QStringLiteral("menu_items");
    const OfflineMenuFiles files(fuzzFolder() + QStringLiteral("/menu"));
    if (!putFile(files.pathOf(store, name), bytes))
        return;
    std::optional<QJsonArray> rows;
    expectDocumentedResult([&] { rows = files.read(store, name); });
    if (!rows)
        return;
    // The copy's consumers read its rows as the server's.
    expectDocumentedResult([&] { (void)parseMenuItems(*rows); });
    expectDocumentedResult([&] { (void)parseMenuCategories(*rows); });
    expectDocumentedResult([&] { (void)parseOptionGroups(*rows); });
    try {
        files.write(store, name, *rows);
    } catch (const std::exception &) {
        return;
    }
    if (files.read(store, name) != rows)
        fuzzFinding("a menu copy does not read back what it wrote");
    // A copy is served only for the store it names.
    if (files.read(QStringLiteral("store-other"), name))
        fuzzFinding("a menu copy served for another store");
}

}  // namespace quoven::fuzz
