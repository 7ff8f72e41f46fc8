#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>
#include <stdexcept>

namespace quoven {

// Why a picture could not be shown (the control then shows its fallback).
class ImageLoadFailure : public std::runtime_error
{
public:
    enum class Kind { refusedAddress, tooLarge, network, undecodable };
    ImageLoadFailure(Kind kind, const QString &detail);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Only absolute "http" and "https" addresses with a host are fetched; a
// file, data, resource or any other address is refused.
bool isLoadableImageUrl(const QUrl &url);
bool isLoadableImageUrl(const QString &address);

// Fetches pictures (avatars, store images) for display.
class ImageLoader
{
public:
    virtual ~ImageLoader() = default;
    // The decoded picture; throws ImageLoadFailure.
    virtual QCoro::Task<QImage> load(QUrl url) = 0;
    // The picture decoded no larger than it takes to cover `atLeast` pixels
    // (its shape kept), for a box that shows it that small; a loader that
    // cannot decode smaller gives the full picture.
    virtual QCoro::Task<QImage> loadToCover(QUrl url, QSize atLeast)
    {
        Q_UNUSED(atLeast);
        return load(std::move(url));
    }
};

// The loader the kit's pictures use: the network one over the app's manager
// unless another was installed (tests, or none to keep every fallback).
ImageLoader *sharedImageLoader();
void setSharedImageLoader(ImageLoader *loader);

// The shared network loader, provided by its code as it loads (see
// HttpWire: the program may keep that code in a module).
using NetworkImageLoaderMaker = ImageLoader *(*)();
void provideNetworkImageLoader(NetworkImageLoaderMaker maker);

}  // namespace quoven
