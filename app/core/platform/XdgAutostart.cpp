/*
 * Turns a start command into a desktop entry file in the session's autostart folder and back
 * again. Writing splits the command into arguments, quotes them for the Exec line, then escapes
 * the whole value for the file; reading undoes these two layers in reverse order and joins the
 * arguments into a command. An entry's state lives in its file alone and is read afresh on each
 * call. Names are checked before they become paths, and failures are thrown as PlatformFailure
 * into the task the caller awaits.
 */
#include "core/platform/XdgAutostart.h"

#include "core/platform/PlatformFailure.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace quoven {

namespace {

// Characters for which an Exec argument must be quoted.
bool execNeedsQuotes(const QString &argument)
{
    // The blank, tab and newline are in the set since they would otherwise split or end the
    // argument; an empty argument needs quotes too, or it would vanish from the line.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

// The value of one key of the [Desktop Entry] group, with the format's
// string escapes undone; none when the key is missing.
std::optional<QString> desktopEntryValue(const QString &text, const QString &key)
{
    bool inEntryGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside the main group, so an Exec in an action group further down is
            // not taken for the entry's own.
            inEntryGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntryGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The whole key must match, so a translated Name[vi] is not read as Name; a line without =
        // or with nothing before it is skipped. The first match wins.
        if (eq <= 0 || line.left(eq).trimmed() != key)
            continue;
        // Trimming comes before the escapes are undone, so a space written as \s at either end of
        // the value survives.
        const QString raw = line.mid(eq + 1).trimmed();
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const QChar c = raw.at(i);
            if (c != QLatin1Char('\\') || i + 1 >= raw.size()) {
                value += c;
                continue;
            }
            // An unknown escape drops the backslash and keeps the character, which also turns a
            // doubled backslash into one.
            const QChar next = raw.at(++i);
            if (next == QLatin1Char('s'))
                value += QLatin1Char(' ');
            else if (next == QLatin1Char('n'))
                value += QLatin1Char('\n');
            else if (next == QLatin1Char('t'))
                value += QLatin1Char('\t');
            else if (next == QLatin1Char('r'))
                value += QLatin1Char('\r');
            else
                value += next;
        }
        return value;
    }
    return std::nullopt;
}

// Reverse of the unescaping in desktopEntryValue. A raw newline in a value would end its line and
// let the rest be read as further keys, so it is written as \n.
QString escapedDesktopValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

std::optional<QString> readEntryFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformFailure(QStringLiteral("autostart entry cannot be read: ") + file.errorString());
    return QString::fromUtf8(file.readAll());
}

// Either key can switch off an entry whose file is still there. Only the exact lower-case words
// count, and a missing key leaves the entry on.
bool entryIsSwitchedOff(const QString &text)
{
    return desktopEntryValue(text, QStringLiteral("Hidden")) == u"true" ||
           desktopEntryValue(text, QStringLiteral("X-GNOME-Autostart-enabled")) == u"false";
}

}  // namespace

XdgAutostart::XdgAutostart(QString displayName)
    : m_displayName(std::move(displayName))
{
}

QString XdgAutostart::autostartFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The format says a relative value is to be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

QString XdgAutostart::entryPath(const QString &name)
{
    // The name becomes a file name: nothing that could lead out of the folder.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    // The first character cannot be a dot and a slash is not in the set, so names such as .. or
    // a/b are refused.
    if (!plainName.match(name).hasMatch())
        throw PlatformFailure(QStringLiteral("autostart entry name not allowed: ") + name);
    return autostartFolder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

QStringList XdgAutostart::splitCommand(const QString &command)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from a mere run of spaces: "/opt/my app/q" --tray "" gives
    // three arguments, the last one empty, while doubled spaces add none.
    bool started = false;
    for (const QChar c : command) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    return arguments;
}

QString XdgAutostart::joinCommand(const QStringList &arguments)
{
    QStringList parts;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An empty argument must be quoted, or splitCommand would lose it when the command is
        // split again.
        if (i == 0 || argument.isEmpty() || argument.contains(QLatin1Char(' ')))
            parts << QLatin1Char('"') + argument + QLatin1Char('"');
        else
            parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

QString XdgAutostart::execLine(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments) {
        QString part;
        if (execNeedsQuotes(argument)) {
            part += QLatin1Char('"');
            for (const QChar c : argument) {
                // These four keep a special meaning inside double quotes, so each gets a
                // backslash: a$b becomes a\$b within its quotes.
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                    c == QLatin1Char('\\'))
                    part += QLatin1Char('\\');
                part += c;
            }
            part += QLatin1Char('"');
        } else {
            part = argument;
        }
        // "%" starts a field code the launcher would expand.
        part.replace(QLatin1Char('%'), QStringLiteral("%%"));
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QStringList XdgAutostart::parseExecLine(const QString &exec)
{
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Undoes the doubled percent sign that execLine writes, so 50%% reads back as 50%; a
        // single % is kept as it stands.
        if (c == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
            current += c;
            started = true;
            ++i;
        } else if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !quoted) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    return arguments;
}

QCoro::Task<bool> XdgAutostart::isEnabled(QString name)
{
    const std::optional<QString> text = readEntryFile(entryPath(name));
    co_return text && !entryIsSwitchedOff(*text) && desktopEntryValue(*text, QStringLiteral("Exec"));
}

QCoro::Task<> XdgAutostart::enable(AutostartEntry entry)
{
    const QString path = entryPath(entry.name);
    const QStringList arguments = splitCommand(entry.command);
    if (arguments.isEmpty())
        throw PlatformFailure(QStringLiteral("autostart entry without a command: ") + entry.name);
    if (!QDir().mkpath(autostartFolder()))
        throw PlatformFailure(QStringLiteral("autostart folder cannot be made: ") + autostartFolder());
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + escapedDesktopValue(m_displayName) + QLatin1Char('\n');
    // Two layers of escaping: the argument a$b is "a\$b" on the Exec line and "a\\$b" in the file.
    text += QStringLiteral("Exec=") + escapedDesktopValue(execLine(arguments)) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    // Written to a temporary file and moved into place by commit, so a failed write leaves an
    // earlier entry whole; commit also fails when the write before it did.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlatformFailure(QStringLiteral("autostart entry cannot be opened: ") + file.errorString());
    file.write(text.toUtf8());
    if (!file.commit())
        throw PlatformFailure(QStringLiteral("autostart entry cannot be written: ") + file.errorString());
    co_return;
}

QCoro::Task<> XdgAutostart::disable(QString name)
{
    const QString path = entryPath(name);
    // Switching off a missing entry succeeds without touching anything.
    if (QFile::exists(path) && !QFile::remove(path))
        throw PlatformFailure(QStringLiteral("autostart entry cannot be removed: ") + path);
    co_return;
}

QCoro::Task<std::optional<QString>> XdgAutostart::readCommand(QString name)
{
    const std::optional<QString> text = readEntryFile(entryPath(name));
    if (!text || entryIsSwitchedOff(*text))
        co_return std::nullopt;
    const std::optional<QString> exec = desktopEntryValue(*text, QStringLiteral("Exec"));
    if (!exec)
        co_return std::nullopt;
    // The command comes back in normal form, with the program always quoted, so it can differ in
    // its quotes from the text given to enable.
    co_return joinCommand(parseExecLine(*exec));
}

}  // namespace quoven
