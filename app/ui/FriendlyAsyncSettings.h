#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"

#include <functional>

namespace quoven {

// A load view's own texts set on `settings`: "Thử lại" / "Retry" on its
// button, and "Mất kết nối. Đang thử lại…" / "Connection lost. Retrying…"
// while it loads again after a failure.
AsyncViewSettings loadViewSettings(const AppLocalizations &texts, AsyncViewSettings settings = {});

// The same for a read whose failures say nothing of their own: "Đã có lỗi
// xảy ra" / "Something went wrong" on the error face, and "Thử lại" /
// "Retry" running `onRetry`.
AsyncViewSettings plainLoadViewSettings(const AppLocalizations &texts, std::function<void()> onRetry,
                                        AsyncViewSettings settings = {});

// The faces of a list that says why it failed: the friendlyError sentence,
// "Thử lại" / "Retry" running `onRetry`, and "Mất kết nối. Đang thử lại…" /
// "Connection lost. Retrying…" while it loads again after a failure.
AsyncViewSettings friendlyAsyncSettings(const AppLocalizations &texts, std::function<void()> onRetry);

}  // namespace quoven
