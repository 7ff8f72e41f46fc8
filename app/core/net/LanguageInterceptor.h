#pragma once

#include "core/net/Interceptor.h"

#include <memory>

namespace quoven {

class ProviderContainer;

// Says which language the user reads: every request carries
// "Accept-Language" with the app's language ("vi" or "en"), read as the
// request leaves, so a language switch holds from the next request on. The
// server writes its own error texts in that language; without the header
// the network layer would send the PC's language.
class LanguageInterceptor final : public Interceptor
{
public:
    explicit LanguageInterceptor(ProviderContainer &container);

    QCoro::Task<> onRequest(RequestOptions &options) override;

private:
    ProviderContainer *m_container;
    std::weak_ptr<bool> m_containerAlive;
};

}  // namespace quoven
