#pragma once

#include "core/platform/PreferencesStore.h"

#include <memory>

class QSettings;

namespace quoven {

// Preferences in an INI file, by default "preferences.ini" in the app's
// configuration folder.
class IniPreferencesStore final : public PreferencesStore
{
public:
    IniPreferencesStore();
    explicit IniPreferencesStore(const QString &filePath);
    ~IniPreferencesStore() override;

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    bool contains(const QString &key) const override;
    void sync() override;

    QString filePath() const;
    static QString defaultFilePath();

private:
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace quoven
