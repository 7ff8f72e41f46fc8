#include "ui/ImageLoader.h"

#include "core/platform/ProgramModule.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUiImages, "quoven.ui.images")

namespace quoven {

namespace {

ImageLoader *&installedLoader()
{
    static ImageLoader *loader = nullptr;
    return loader;
}

bool &loaderInstalled()
{
    static bool installed = false;
    return installed;
}

// The network loader's code comes with the network code.
constinit ModuleSlot<NetworkImageLoaderMaker> networkLoaderMaker("quoven_network");

// What the pictures are asked of before the network code is there: the
// network loader, its code loaded with the first picture asked for rather
// than when a control that may show one is made.
class DeferredNetworkImageLoader final : public ImageLoader
{
public:
    QCoro::Task<QImage> load(QUrl url) override
    {
        if (ImageLoader *loader = target())
            co_return co_await loader->load(std::move(url));
        throw ImageLoadFailure(ImageLoadFailure::Kind::network, QStringLiteral("the network code could not be loaded"));
    }

    QCoro::Task<QImage> loadToCover(QUrl url, QSize atLeast) override
    {
        if (ImageLoader *loader = target())
            co_return co_await loader->loadToCover(std::move(url), atLeast);
        throw ImageLoadFailure(ImageLoadFailure::Kind::network, QStringLiteral("the network code could not be loaded"));
    }

private:
    static ImageLoader *target()
    {
        NetworkImageLoaderMaker make = networkLoaderMaker.get();
        return make ? make() : nullptr;
    }
};

}  // namespace

ImageLoadFailure::ImageLoadFailure(Kind kind, const QString &detail)
    : std::runtime_error(detail.toStdString())
    , m_kind(kind)
{
}

bool isLoadableImageUrl(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

bool isLoadableImageUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    return isLoadableImageUrl(QUrl(trimmed, QUrl::StrictMode));
}

ImageLoader *sharedImageLoader()
{
    if (loaderInstalled())
        return installedLoader();
    if (NetworkImageLoaderMaker make = networkLoaderMaker.filled())
        return make();
    static DeferredNetworkImageLoader deferred;
    return &deferred;
}

void setSharedImageLoader(ImageLoader *loader)
{
    installedLoader() = loader;
    loaderInstalled() = true;
}

void provideNetworkImageLoader(NetworkImageLoaderMaker maker)
{
    networkLoaderMaker.fill(maker);
}

}  // namespace quoven
