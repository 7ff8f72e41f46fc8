/*
 * Fetches the support contact and turns an exception from either step, obtaining the repository or
 * running the request, into an empty contact.
 */
#include "support/SupportContactProvider.h"

#include "support/SupportRepository.h"

namespace quoven {

const AsyncProvider<SupportContact> supportContactProvider(
    "supportContact",
    [](Ref &ref) -> QCoro::Task<SupportContact> {
        std::shared_ptr<SupportRepository> repository;
        try {
            repository = ref.read(supportRepositoryProvider);
        } catch (...) {
            co_return SupportContact{};
        }
        try {
            // The await stays inside the try, so that a failure raised while the request is under
            // way is caught here too.
            co_return co_await repository->fetchContact();
        } catch (...) {
        }
        co_return SupportContact{};
    },
    ProviderLifetime::keepAlive);

void askSupportContactAgainIfMissing(ProviderContainer &container)
{
    const AsyncValue<SupportContact> current = container.read(supportContactProvider);
    if (current.isLoading && !current.value && !current.error)
        return;  // a load is under way (or none has started): its answer counts
    if (current.value && current.value->isPresent())
        return;
    // Reached with an empty contact or an error.
    container.invalidate(supportContactProvider);
}

}  // namespace quoven
