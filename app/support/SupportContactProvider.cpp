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
            co_return co_await repository->fetchContact();
        } catch (...) {
        }
        co_return SupportContact{};
    },
    ProviderLifetime::keepAlive);

}  // namespace quoven
