// Texts the app kept in the preferences store and reads back at start: a
// damaged or foreign value must read as none, never crash.

#include "FuzzTargets.h"

#include "auth/ReferralCodeStore.h"
#include "auth/RememberedAccountStore.h"
#include "core/platform/PreferencesStore.h"

#include <QHash>

#include <cstdlib>

namespace quoven::fuzz {

namespace {

class FuzzPreferences final : public PreferencesStore
{
public:
    QVariant value(const QString &key, const QVariant &defaultValue) const override
    {
        return m_values.value(key, defaultValue);
    }
    void setValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }
    bool contains(const QString &key) const override { return m_values.contains(key); }
    void sync() override {}

private:
    QHash<QString, QVariant> m_values;
};

}  // namespace

void fuzzStoredPreferences(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    FuzzPreferences preferences;
    const auto open = [&preferences]() -> PreferencesStore & { return preferences; };

    preferences.setValue(RememberedAccountStore::preferenceKey, text);
    const RememberedAccountStore remembered(open);
    expectDocumentedResult([&] {
        // What reads is saved again and must read back the same.
        if (const auto account = remembered.readRememberedAccount()) {
            remembered.saveRememberedAccount(*account);
            if (remembered.readRememberedAccount() != account)
                std::abort();
        }
    });

    // The referral code and its time: the text up to the first line feed,
    // and the rest.
    const qsizetype cut = text.indexOf(u'\n');
    preferences.setValue(ReferralCodeStore::codeKey, text.left(cut));
    preferences.setValue(ReferralCodeStore::storedAtKey, cut < 0 ? QString() : text.mid(cut + 1));
    const ReferralCodeStore referral(open);
    expectDocumentedResult([&] { (void)referral.readReferralCode(); });
}

}  // namespace quoven::fuzz
