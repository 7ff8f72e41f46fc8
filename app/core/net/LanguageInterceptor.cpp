#include "core/net/LanguageInterceptor.h"

#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

namespace quoven {

LanguageInterceptor::LanguageInterceptor(ProviderContainer &container)
    : m_container(&container)
    , m_containerAlive(container.aliveToken())
{
}

QCoro::Task<> LanguageInterceptor::onRequest(RequestOptions &options)
{
    // A request still leaving after the container went keeps what it has;
    // the network layer then names the PC's language.
    if (!m_containerAlive.expired())
        options.setHeader("Accept-Language", appTextsOf(*m_container).localeName().toLatin1());
    co_return;
}

}  // namespace quoven
