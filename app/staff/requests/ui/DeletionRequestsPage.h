#pragma once

#include "staff/requests/AccountDeletionRequest.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quoven {

class ChoicePill;
class PageRefresh;
template<class T>
class AsyncValueView;

// The owner's review of staff requests to delete their job at the store, at
// "/hr/account-deletion": the waiting count, Pending and All, and one card
// per request. One decision at a time: while one runs every decision button
// is disabled and the running one shows a ring.
class DeletionRequestsPage final : public QWidget
{
    Q_OBJECT
public:
    explicit DeletionRequestsPage(ProviderContainer &container, QWidget *parent = nullptr);

    QString filter() const { return m_filter; }
    void setFilter(const QString &status);
    QString busyId() const { return m_busyId; }
    PageRefresh *pageRefresh() const { return m_refresh; }
    void decide(const AccountDeletionRequest &request, bool approve);

private:
    void subscribe();
    void rebuildList();
    void setBusy(const QString &id);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QString m_filter = QStringLiteral("PENDING");
    QString m_busyId;
    QList<AccountDeletionRequest> m_requests;
    QLabel *m_count = nullptr;
    QList<ChoicePill *> m_pills;
    QPointer<QWidget> m_holder;
    QPointer<QWidget> m_list;
    AsyncValueView<QList<AccountDeletionRequest>> *m_view = nullptr;
    PageRefresh *m_refresh = nullptr;
    Subscription m_sub;
};

// The sentence a failed decision shows.
QString decideFailureSentence(DecideFailure failure, const AppLocalizations &texts);

}  // namespace quoven
