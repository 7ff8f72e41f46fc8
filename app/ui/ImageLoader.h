#pragma once

#include "core/net/SharedResult.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <chrono>
#include <stdexcept>

class QNetworkAccessManager;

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

// Fetches over the app's network manager, without the API's credentials
// (the addresses may point anywhere), at most `maxBytes` per picture. An
// address is fetched once however many pictures ask for it at the same
// time; recently shown pictures stay in memory decoded, and the files as
// they came (far smaller) for longer, so a list that rebuilds its tiles (a
// menu of sixty dishes) decodes again rather than fetching again.
class NetworkImageLoader final : public QObject, public ImageLoader
{
    Q_OBJECT
public:
    static constexpr qint64 defaultMaxBytes = 5 * 1024 * 1024;

    explicit NetworkImageLoader(QNetworkAccessManager &manager, qint64 maxBytes = defaultMaxBytes,
                                QObject *parent = nullptr);

    QCoro::Task<QImage> load(QUrl url) override;
    QCoro::Task<QImage> loadToCover(QUrl url, QSize atLeast) override;
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // The budget of decoded pictures kept, in kB (tests make it small).
    void setDecodedCacheKb(int kb) { m_cache.setMaxCost(kb); }

private:
    QCoro::Task<QImage> fetch(QUrl url, QString key, QSize atLeast);

    QNetworkAccessManager &m_manager;
    qint64 m_maxBytes;
    std::chrono::milliseconds m_timeout{15000};
    QCache<QString, QImage> m_cache;
    QCache<QString, QByteArray> m_files;
    QHash<QString, SharedResult<QImage>> m_inFlight;
};

// The loader the kit's pictures use: the network one over the app's manager
// unless another was installed (tests, or none to keep every fallback).
ImageLoader *sharedImageLoader();
void setSharedImageLoader(ImageLoader *loader);

}  // namespace quoven
