#pragma once

#include "core/errors/AppFailure.h"

namespace quoven {

// An image to upload exceeds the size limit.
class ImageTooLarge : public AppFailure
{
public:
    explicit ImageTooLarge(qint64 bytes)
        : AppFailure(withDetail("ImageTooLarge", QString::number(bytes) + QStringLiteral(" byte")))
        , m_bytes(bytes)
    {
    }
    qint64 bytes() const { return m_bytes; }

private:
    qint64 m_bytes;
};

// The upload reply carried no usable image address.
class ImageUploadBadResponse : public AppFailure
{
public:
    ImageUploadBadResponse()
        : AppFailure(QStringLiteral("ImageUploadBadResponse"))
    {
    }
};

}  // namespace quoven
