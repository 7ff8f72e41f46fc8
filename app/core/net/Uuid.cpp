/*
 * Draws sixteen random bytes, stamps fixed bits over two of them, and spells them out as dashed
 * hex text.
 */
#include "core/net/Uuid.h"

#include <QRandomGenerator>
#include <array>

namespace quoven {

QString newUuidV4(QRandomGenerator *random)
{
    QRandomGenerator &source = random ? *random : *QRandomGenerator::system();
    std::array<quint8, 16> bytes{};
    for (quint8 &b : bytes)
        b = quint8(source.bounded(256));
    // Only the high half changes: 0xAB becomes 0x4B, so the third group starts with 4.
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10: 0xFF turns into 0xBF.
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);

    static const char digits[] = "0123456789abcdef";
    QString text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += u'-';
        text += QLatin1Char(digits[bytes[i] >> 4]);
        text += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace quoven
