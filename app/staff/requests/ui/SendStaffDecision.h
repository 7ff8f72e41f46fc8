/*
 * Turns a staff decision into a value the caller can test: the coroutine picks the repository call
 * from the kind, awaits it, and hands back any exception caught on the way.
 */
#pragma once

#include "staff/requests/StaffRequestRepository.h"

#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>

namespace quoven {

enum class StaffRequestKind { ticket, accountDeletion };

// How a sent decision ended: its failure, or none.
struct SentDecision
{
    std::exception_ptr failure;
};

// Sends one approval or rejection with the current store's request
// repository. Never throws.
inline QCoro::Task<SentDecision> sendStaffDecision(ProviderContainer *container, StaffRequestKind kind,
                                                   QString id, bool approve, QString note)
{
    try {
        const QString storeId = container->read(currentStoreIdProvider);
        // The local shared pointer keeps the repository alive while the coroutine is suspended.
        // Both reads sit inside the try, so a throw from them also ends up in the result.
        const std::shared_ptr<StaffRequestRepository> repository = container->read(staffRequestRepositoryProvider);
        if (kind == StaffRequestKind::ticket) {
            QCoro::Task<> sent = repository->decideTicket(storeId, id, approve, note);
            co_await std::move(sent);
        } else {
            QCoro::Task<AccountDeletionRequest> sent = repository->decideDeletionRequest(storeId, id, approve, note);
            // The updated request the repository answers with is dropped; only success or failure
            // is reported.
            co_await std::move(sent);
        }
    } catch (...) {
        co_return SentDecision{std::current_exception()};
    }
    co_return SentDecision{};
}

}  // namespace quoven
