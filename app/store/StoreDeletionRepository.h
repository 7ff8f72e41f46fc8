#pragma once

#include "core/state/Providers.h"
#include "store/StoreDeletionState.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

namespace quoven {

class ApiClient;

// "/stores/" + storeId + "/deletion", the id encoded as one path segment.
QString storeDeletionPath(const QString &storeId);

// What a deletion request carries besides the store's name: the method and
// every piece of evidence the screen holds; only the method's own evidence
// goes into the body.
struct StoreDeletionRequest
{
    QString storeName;  // as typed
    QString method;
    QString idToken;
    QString otp;
    QString password;  // as typed
};

// The body of the POST: the name, the method and that method's evidence
// alone ("password", "id_token" or the code without its surrounding blanks
// as "otp").
QJsonObject storeDeletionBody(const StoreDeletionRequest &request);

// The requests of the store's scheduled deletion. Holds only the app's HTTP
// client. Failures arrive as HttpFailure, or RecordParseFailure for a reply
// that cannot be read.
class StoreDeletionRepository
{
public:
    explicit StoreDeletionRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<StoreDeletionState> fetchStoreDeletionState(QString storeId);
    // A 401 is a refused proof, not an ended session (unless its code says
    // so). The answer is the new, pending state.
    QCoro::Task<StoreDeletionState> scheduleStoreDeletion(QString storeId, StoreDeletionRequest request);
    QCoro::Task<> cancelStoreDeletion(QString storeId);
    // Has a code e-mailed to the signed-in owner; the seconds to wait before
    // asking again (0 when the server names none).
    QCoro::Task<int> requestReauthCode();

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<StoreDeletionRepository>> storeDeletionRepositoryProvider;

QCoro::Task<StoreDeletionState> fetchStoreDeletionState(std::shared_ptr<StoreDeletionRepository> repository,
                                                        QString storeId);

}  // namespace quoven
