// Reads every quoted #include under app/ and reports the ones that run
// against the layering rules, as "file:line: include: reason". Exits 1 when
// it found any.
#include "LayerRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Exit status 2 marks a wrong call, so a script can tell it from 1, which means the check
    // itself failed.
    if (argc != 2) {
        QTextStream(stderr) << "usage: quoven_layer_check APP_DIR\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // The names come from the disk, so a new top folder counts as ours as soon as it exists.
    QSet<QString> folders;
    for (const QString &d : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.insert(d);

    // The match is anchored at the line start and needs quotes: `  # include "ui/Buttons.h"`
    // captures ui/Buttons.h, while an angle-bracket include or one behind // does not match.
    static const QRegularExpression includeLine(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QTextStream out(stdout);
    int files = 0;
    int broken = 0;
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The check takes paths relative to app/, because the first part of the path has to be the
        // layer or area.
        const QString rel = root.relativeFilePath(path);
        QFile file(path);
        // A file that cannot be opened adds to the same total as a bad include, so the run exits 1
        // rather than passing with a file unchecked.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out << rel << ": cannot be read\n";
            ++broken;
            continue;
        }
        ++files;
        int lineNo = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNo;
            const auto m = includeLine.match(line);
            if (!m.hasMatch())
                continue;
            const auto v = layers::check(rel, m.captured(1), folders);
            if (v.broken) {
                out << "app/" << rel << ':' << lineNo << ": " << m.captured(1) << ": " << v.reason << '\n';
                ++broken;
            }
        }
    }
    out << files << " files read, " << broken << " includes against the layers\n";
    return broken == 0 ? 0 : 1;
}
