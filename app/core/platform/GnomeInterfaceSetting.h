#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <functional>

namespace quoven {

// Asks GNOME's settings tool for one key of "org.gnome.desktop.interface"
// in the background: a fixed command with fixed arguments, and nothing waits
// for it. `onAnswer` gets the tool's output when it ends well; it never runs
// when the tool is missing or fails, nor after `owner` is gone. GNOME keeps
// these settings in its own database, so no file can be read instead.
inline void askGnomeInterfaceSetting(QObject *owner, const QString &key,
                                     std::function<void(const QByteArray &)> onAnswer)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return;
    // Owned by `owner`: it goes with it, and so does the connection below.
    auto *process = new QProcess(owner);
    QObject::connect(process, &QProcess::finished, owner,
                     [process, onAnswer = std::move(onAnswer)](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code == 0 && onAnswer)
                             onAnswer(process->readAllStandardOutput());
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), key});
}

}  // namespace quoven
