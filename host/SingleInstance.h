#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace quoven {

// Keeps one instance of the program per user session. The first start
// claims the guard (a named mutex on Windows, a lock file on Linux; both
// are released by the system when the process ends, also after a crash)
// and listens on a local socket of the same per-user name; a second start
// finds the guard taken, asks the first over that socket to bring its
// window forward (unless it was started hidden) and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The message a second start sends.
    static inline const QByteArray showRequest = QByteArrayLiteral("show\n");

    // `name` identifies the guard; `folder` holds the lock file and the
    // socket where the platform uses files (ignored on Windows).
    SingleInstance(QString name, QString folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True for the first instance, which then listens for later starts.
    bool claim();
    bool isFirst() const { return m_first; }
    // From a second start: asks the first instance to come forward. False
    // when it could not be reached.
    bool requestShow(int timeoutMs = 1000) const;

    // The socket name later starts connect to.
    QString socketName() const;

    // The per-user name of the program's guard.
    static QString defaultName();
    // Where the program keeps it: the user's runtime folder when there is one.
    static QString defaultFolder();

Q_SIGNALS:
    // A later start asked for the window.
    void showRequested();
    // A read from a later start's connection has been taken in, with
    // `pending` bytes of a line not yet ended held for the next read: a
    // test sends a request in pieces and waits for each to be read.
    void peerBytesRead(qsizetype pending);

private:
    // The platform's guard: true when this process now holds it.
    bool claimGuard();
    void releaseGuard();
    void listen();
    // True when no one but this user can reach the socket's folder.
    bool folderIsPrivate() const;
    // Lets the first instance take the foreground when it is asked to.
    static void handOverForeground();

    QString m_name;
    QString m_folder;
    bool m_first = false;
    // The local socket later starts reach: a server of Qt's on Windows, a
    // plain Unix socket elsewhere (Qt's is in Qt Network, which the first
    // frame does not need).
    struct Channel;
    std::unique_ptr<Channel> m_channel;
    struct Guard;
    std::unique_ptr<Guard> m_guard;
};

// A second start's test for the switch: "--hidden" anywhere in the raw
// command-line text (the first instance looks for an argument equal to it).
bool commandLineMentionsHidden(const QString &commandLine);

}  // namespace quoven
