#pragma once

#include "core/state/Providers.h"
#include "support/SupportChatRecords.h"
#include "support/SupportContact.h"

#include <QCoro/QCoroTask>
#include <memory>

namespace quoven {

class ApiClient;

// The support conversation's paths; each id is one encoded path segment.
QString supportSummaryPath(const QString &storeId);
QString supportMessagesPath(const QString &storeId);
QString supportSessionsPath(const QString &storeId);
QString supportReadPath(const QString &storeId);

// Messages come back newest first.
inline constexpr int supportMessagesPageSize = 50;

// The support requests over the app's HTTP client.
class SupportRepository
{
public:
    explicit SupportRepository(std::shared_ptr<ApiClient> client);

    // GET "/support/contact", directly under the API base and also without a
    // sign-in. Fails with HttpFailure, or RecordParseFailure when the reply
    // is not an object of texts.
    QCoro::Task<SupportContact> fetchContact();

    // The newest messages of the newest session, or of `session`, older
    // than the message `before`; an empty value is not sent.
    QCoro::Task<QList<SupportMessage>> fetchSupportMessages(QString storeId, QString session = {},
                                                            QString before = {});
    QCoro::Task<QList<SupportSession>> fetchSupportSessions(QString storeId);
    // Two read markers at once (chat and announcements); fails when either
    // fails.
    QCoro::Task<> markSupportRead(QString storeId);
    // Sends text and/or an image address; the id (when not empty) lets the
    // server recognise a resend. Answers the stored message.
    QCoro::Task<SupportMessage> sendSupportMessage(QString storeId, QString text, QString clientRequestId,
                                                   QString imageUrl);
    QCoro::Task<SupportSummary> fetchSupportSummary(QString storeId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<SupportRepository>> supportRepositoryProvider;

}  // namespace quoven
