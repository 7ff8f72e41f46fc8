#pragma once

#include "core/net/NetTestKit.h"
#include "support/standin/SampleStore.h"

namespace quoven::test {

// Signs the fixture in as the sample store's owner, with tokens the stand-in
// accepts.
inline void signInSampleOwner(NetFixture &net, standin::SampleStore &store)
{
    const standin::SampleStore::TokenPair tokens = store.issueTokens(standin::SampleStore::ownerEmail());
    net.storeTokens(tokens.accessToken, tokens.refreshToken);
    net.signIn(owner(QStringLiteral("acc-owner-1"), standin::SampleStore::storeId()));
}

// Signs the fixture in as any account of the sample store (the manager, the
// new store's owner …), with its own role, store and e-mail.
inline void signInSampleAccount(NetFixture &net, standin::SampleStore &store, const QString &email)
{
    const standin::SampleStore::TokenPair tokens = store.issueTokens(email);
    net.storeTokens(tokens.accessToken, tokens.refreshToken);
    const standin::SampleStore::Account *account = store.account(email);
    SignedInUser user = owner(account->id, account->storeId);
    user.role = account->role;
    user.email = account->email;
    net.signIn(user);
}

}  // namespace quoven::test
