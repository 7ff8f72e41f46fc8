#pragma once

#include "core/state/Providers.h"
#include "support/SupportContact.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// The support requests over the app's HTTP client.
class SupportRepository
{
public:
    explicit SupportRepository(std::shared_ptr<ApiClient> client);

    // GET "/support/contact", directly under the API base and also without a
    // sign-in. Fails with HttpFailure, or RecordParseFailure when the reply
    // is not an object of texts.
    QCoro::Task<SupportContact> fetchContact();

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider;

}  // namespace quoven
