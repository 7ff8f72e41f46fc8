#pragma once

#include "core/errors/FriendlyError.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/Dialogs.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

namespace quoven {

// One write a list page starts (a save from its form, a delete, a default
// set) and how it ends.
struct ListWrite
{
    // The request.
    std::function<QCoro::Task<>()> send;
    // After a success, while the container lives: the list's reload.
    std::function<void()> reload;
    // Where the result shows; none: it is not shown.
    std::function<QWidget *()> where;
    // Once the request has ended, either way, before the result shows.
    std::function<void()> ended{};
};

// Runs the write, then shows its result (the success form, or the failure
// with its friendlyError sentence) while the container and `where` are
// there; completes when that dialog is closed. Never throws.
inline QCoro::Task<> runListWrite(ProviderContainer *container, ListWrite write)
{
    const std::weak_ptr<bool> alive = container->aliveToken();
    const AppLocalizations texts = appTextsOf(*container);
    std::exception_ptr failure;
    try {
        QCoro::Task<> sent = write.send();
        co_await std::move(sent);
        if (!alive.expired() && write.reload)
            write.reload();
    } catch (...) {
        failure = std::current_exception();
    }
    if (write.ended)
        write.ended();
    QWidget *where = alive.expired() || !write.where ? nullptr : write.where();
    if (!where)
        co_return;
    if (failure) {
        QCoro::Task<> shown = showResultDialog(where, texts, false, friendlyError(failure, texts));
        co_await std::move(shown);
    } else {
        QCoro::Task<> shown = showResultDialog(where, texts, true);
        co_await std::move(shown);
    }
}

}  // namespace quoven
