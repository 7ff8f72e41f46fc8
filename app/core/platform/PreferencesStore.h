#pragma once

#include <QString>
#include <QVariant>

namespace quoven {

// Plain settings that survive a restart (language, remembered account,
// offline queues). Never used for secrets.
class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;

    virtual QVariant value(const QString &key, const QVariant &defaultValue = {}) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    virtual bool contains(const QString &key) const = 0;
    // Writes pending changes out now; they are written later anyway.
    virtual void sync() = 0;
};

}  // namespace quoven
