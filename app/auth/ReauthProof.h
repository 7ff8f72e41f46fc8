#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quoven {

// The proof methods, as the server names them in its lists and bodies.
namespace reauth {
inline const QString password = QStringLiteral("password");
inline const QString google = QStringLiteral("google");
inline const QString apple = QStringLiteral("apple");
inline const QString emailOtp = QStringLiteral("email_otp");
}  // namespace reauth

// An identity proof held for one purpose: a token and the method that gave
// it. Both empty is "no proof". The server judges freshness (it refuses a
// proof older than five minutes); the client only holds it until cleared.
struct ReauthProof
{
    QString secret;
    QString method;

    bool isEmpty() const { return secret.isEmpty() && method.isEmpty(); }
    bool operator==(const ReauthProof &) const = default;
};

class ReauthProofNotifier final : public Notifier<ReauthProof>
{
public:
    using Notifier<ReauthProof>::Notifier;
    void setProof(ReauthProof proof) { setState(std::move(proof)); }
    void clearReauthProof() { setState(ReauthProof{}); }
};

// The proof the password change may use in place of the current password,
// and the one the store deletion uses. Both are emptied at every sign-out.
extern const NotifierProvider<ReauthProofNotifier> changePasswordProofProvider;
extern const NotifierProvider<ReauthProofNotifier> storeDeletionProofProvider;

struct ChosenReauthProof
{
    QString method;
    QString secret;
    bool operator==(const ChosenReauthProof &) const = default;
};

// The current password is the proof when typed; otherwise a held Google,
// then Apple proof with a secret. None: send the (possibly empty) password.
std::optional<ChosenReauthProof> pickChangePasswordProof(const QString &currentPassword, const ReauthProof &held);

// Whether the chosen method has what it needs, so the caller may enable its
// final action: a typed password (as is, not trimmed); a held proof of that
// method with a secret; an e-mail code of at least six characters once
// trimmed. Unknown methods never are.
bool isReauthMethodReady(const QString &method, const QString &password, const ReauthProof &held,
                         const QString &emailCode);

}  // namespace quoven
