#include "support/SupportRepository.h"

#include "core/session/SignedInUser.h"
#include "core/net/ApiClient.h"
#include "core/net/ApiClientProvider.h"

namespace quoven {

const Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider(
    "supportRepository", [](Ref &ref) { return std::make_shared<SupportRepository>(ref.read(apiClientProvider)); },
    ProviderLifetime::keepAlive);

SupportRepository::SupportRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<SupportContact> SupportRepository::fetchContact()
{
    const std::shared_ptr<ApiClient> client = m_client;
    const ApiReply reply = co_await client->get(QStringLiteral("/support/contact"));
    if (!reply.json.isObject())
        throw RecordParseFailure("support contact: reply is not an object");
    co_return SupportContact::fromJson(reply.object());
}

}  // namespace quoven
