#pragma once

#include "core/net/SharedResult.h"
#include "ui/ImageLoader.h"

#include <QCache>
#include <QHash>
#include <QObject>
#include <chrono>

class QNetworkAccessManager;

namespace quoven {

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

}  // namespace quoven
