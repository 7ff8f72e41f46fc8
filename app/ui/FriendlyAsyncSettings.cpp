/*
 * Builds load-view settings in layers: loadViewSettings fills in the retry and reconnecting texts,
 * and the other two functions add the retry callback and a way to word errors. One sets a fixed
 * fallback sentence, the other a callback that words each exception.
 */
#include "ui/FriendlyAsyncSettings.h"

#include "core/errors/FriendlyError.h"

namespace quoven {

AsyncViewSettings loadViewSettings(const AppLocalizations &texts, AsyncViewSettings settings)
{
    settings.retryLabel = pickText(texts, QStringLiteral("Thử lại"), QStringLiteral("Retry"));
    settings.reconnectingText =
        pickText(texts, QStringLiteral("Mất kết nối. Đang thử lại…"), QStringLiteral("Connection lost. Retrying…"));
    return settings;
}

AsyncViewSettings plainLoadViewSettings(const AppLocalizations &texts, std::function<void()> onRetry,
                                        AsyncViewSettings settings)
{
    // This text and onRetry replace whatever the passed settings held for them.
    settings.fallbackErrorText = pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    settings.onRetry = std::move(onRetry);
    return loadViewSettings(texts, std::move(settings));
}

AsyncViewSettings friendlyAsyncSettings(const AppLocalizations &texts, std::function<void()> onRetry)
{
    AsyncViewSettings settings = loadViewSettings(texts);
    // The texts are captured by value because the callback can run after this function has
    // returned.
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        return friendlyError(error, texts);
    };
    settings.onRetry = std::move(onRetry);
    return settings;
}

}  // namespace quoven
