/*
 * Serves a byte array from front to back, with m_read as a position that only grows.
 */
#include "core/net/OneShotBody.h"

#include <cstring>

namespace quoven {

OneShotBody::OneShotBody(QByteArray data, QObject *parent)
    : QIODevice(parent)
    , m_data(std::move(data))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const
{
    // The base class counts bytes it has already buffered: of 10 bytes, with 4 pulled and 1 handed
    // out, 6 + 3 remain.
    return m_data.size() - m_read + QIODevice::bytesAvailable();
}

bool OneShotBody::atEnd() const
{
    return m_read >= m_data.size() && QIODevice::bytesAvailable() == 0;
}

qint64 OneShotBody::readData(char *out, qint64 maxSize)
{
    const qint64 count = qMax(qint64(0), qMin(maxSize, qint64(m_data.size()) - m_read));
    if (count == 0)
        return 0;
    std::memcpy(out, m_data.constData() + m_read, size_t(count));
    m_read += count;
    return count;
}

}  // namespace quoven
