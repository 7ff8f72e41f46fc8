#pragma once

#include <QByteArray>
#include <QIODevice>

namespace quoven {

// A request body that can be read once and never rewound. The network layer
// must rewind a body before it can put its request on the wire again; with
// this one it cannot, so a request carrying it reaches the server at most
// once (see HttpTransport.cpp for why that matters). Sequential, so the
// network manager streams it instead of copying it into a buffer of its own
// that it could rewind; the request must therefore carry its Content-Length.
class OneShotBody final : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *out, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

}  // namespace quoven
