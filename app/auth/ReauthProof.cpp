/*
 * Creates the two proof holders and applies the rules that decide which proof counts. Each holder
 * begins empty and is separate, so a proof given for the password change does not serve the store
 * deletion.
 */
#include "auth/ReauthProof.h"

namespace quoven {

const NotifierProvider<ReauthProofNotifier> changePasswordProofProvider(
    "changePasswordProof", [](Ref &) { return std::make_unique<ReauthProofNotifier>(ReauthProof{}); });
const NotifierProvider<ReauthProofNotifier> storeDeletionProofProvider(
    "storeDeletionProof", [](Ref &) { return std::make_unique<ReauthProofNotifier>(ReauthProof{}); });

std::optional<ChosenReauthProof> pickChangePasswordProof(const QString &currentPassword, const ReauthProof &held)
{
    // Any typed text wins, even one blank, because nothing is trimmed here.
    if (!currentPassword.isEmpty())
        return std::nullopt;
    for (const QString &method : {reauth::google, reauth::apple}) {
        if (held.method == method && !held.secret.isEmpty())
            return ChosenReauthProof{method, held.secret};
    }
    return std::nullopt;
}

bool isReauthMethodReady(const QString &method, const QString &password, const ReauthProof &held,
                         const QString &emailCode)
{
    if (method == reauth::password)
        return !password.isEmpty();
    if (method == reauth::google || method == reauth::apple)
        return held.method == method && !held.secret.isEmpty();
    // Only the length counts: " 12345 " trims to five characters and fails, while "abcdef" passes.
    if (method == reauth::emailOtp)
        return emailCode.trimmed().size() >= 6;
    return false;
}

}  // namespace quoven
