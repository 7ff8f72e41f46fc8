/*
 * Keeps one remembered account as a small JSON text under a single preference key. Saving replaces
 * the whole text, reading parses and checks it afresh, and forgetting removes the key. Each store
 * access sits in its own try block, so a storage exception ends in a log line instead of reaching
 * the sign-in flow.
 */
#include "auth/RememberedAccountStore.h"

#include "core/session/AuthLog.h"
#include "core/session/SignedInUser.h"
#include "core/errors/ErrorTypeName.h"
#include "core/platform/PreferencesStore.h"
#include "core/session/ServiceProviders.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quoven {

namespace {

const QString rememberedEmailKey = QStringLiteral("email");
const QString rememberedNameKey = QStringLiteral("ten");

QString failureName()
{
    // Must be called from inside a catch block; elsewhere std::current_exception() is null and
    // there is no error to name.
    return errorTypeName(std::current_exception());
}

}  // namespace

const Provider<std::shared_ptr<RememberedAccountStore>> rememberedAccountStoreProvider(
    "rememberedAccountStore",
    [](Ref &ref) {
        // The preferences store is looked up through the container at each use, not when this
        // object is made, so the container has to outlive those calls.
        ProviderContainer *container = &ref.container();
        return std::make_shared<RememberedAccountStore>(
            [container]() -> PreferencesStore & { return *container->read(preferencesStoreProvider); });
    },
    ProviderLifetime::keepAlive);

RememberedAccountStore::RememberedAccountStore(StoreOpener openStore)
    : m_openStore(std::move(openStore))
{
}

std::optional<RememberedAccount> RememberedAccountStore::readRememberedAccount() const
{
    QString stored;
    try {
        stored = m_openStore().value(preferenceKey).toString();
    } catch (...) {
        qCInfo(lcAuth).noquote() << "[ghi-nho] đọc bản nhớ hỏng: " + failureName();
        return std::nullopt;
    }
    if (stored.isEmpty())
        return std::nullopt;
    // A damaged or foreign text is simply no remembered account.
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    // fromJson does not throw on bad text but gives a null document, which fails this test just as
    // a JSON array does.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    const QJsonValue email = object.value(rememberedEmailKey);
    // The e-mail is what makes a record usable: a missing, non-text or blank one discards the
    // whole record. The trim serves the test alone; the value is returned as stored.
    if (!email.isString() || email.toString().trimmed().isEmpty())
        return std::nullopt;
    const QJsonValue name = object.value(rememberedNameKey);
    // A missing or non-text name is tolerated and becomes "", so {"email":"a@b"} still reads as an
    // account.
    return RememberedAccount{email.toString(), name.isString() ? name.toString() : QString()};
}

void RememberedAccountStore::saveRememberedAccount(const RememberedAccount &account) const
{
    // Keeps the rule that a stored e-mail is not blank; the record already stored stays untouched.
    if (account.email.trimmed().isEmpty())
        return;
    // Qt writes object keys sorted, which is the stored order: email, ten.
    const QJsonObject object{{rememberedEmailKey, account.email}, {rememberedNameKey, account.ten}};
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    try {
        PreferencesStore &store = m_openStore();
        store.setValue(preferenceKey, text);
        store.sync();
    } catch (...) {
        qCInfo(lcAuth).noquote() << "[ghi-nho] ghi bản nhớ hỏng: " + failureName();
    }
}

void RememberedAccountStore::forgetRememberedAccount() const
{
    try {
        PreferencesStore &store = m_openStore();
        store.remove(preferenceKey);
        store.sync();
    } catch (...) {
        qCInfo(lcAuth).noquote() << "[ghi-nho] xoá bản nhớ hỏng: " + failureName();
    }
}

void rememberAfterSignIn(const RememberedAccountStore &store, const SignedInUser &user, bool remember)
{
    // Signing in without the choice ticked also erases an account remembered earlier, even when it
    // belongs to someone else.
    if (remember)
        store.saveRememberedAccount(RememberedAccount{user.email, user.fullName});
    else
        store.forgetRememberedAccount();
}

}  // namespace quoven
