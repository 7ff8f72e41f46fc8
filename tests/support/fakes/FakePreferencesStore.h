#pragma once

#include "core/platform/PreferencesStore.h"

#include <QVariantMap>

namespace quoven::test {

// Preferences in memory; the map is open for tests to seed and inspect.
class FakePreferencesStore final : public PreferencesStore
{
public:
    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override
    {
        return values.value(key, defaultValue);
    }
    void setValue(const QString &key, const QVariant &value) override { values.insert(key, value); }
    void remove(const QString &key) override { values.remove(key); }
    bool contains(const QString &key) const override { return values.contains(key); }
    void sync() override { ++syncCount; }

    QVariantMap values;
    int syncCount = 0;
};

}  // namespace quoven::test
