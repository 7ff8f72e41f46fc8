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

}  // namespace quoven::test
