/*
 * Keeps key-value preferences in one INI file through a QSettings object that lives as long as the
 * store. Changes go to that object, which holds them in memory until it writes the file; sync()
 * forces the write.
 */
#include "core/platform/IniPreferencesStore.h"

#include "core/platform/PlatformLog.h"

#include <QSettings>
#include <QStandardPaths>

namespace quoven {

IniPreferencesStore::IniPreferencesStore() : IniPreferencesStore(defaultFilePath()) {}

IniPreferencesStore::IniPreferencesStore(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

// Defined here because the header only forward-declares QSettings, and deleting it needs the full
// type.
IniPreferencesStore::~IniPreferencesStore() = default;

QString IniPreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/preferences.ini");
}

QVariant IniPreferencesStore::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings->value(key, defaultValue);
}

void IniPreferencesStore::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void IniPreferencesStore::remove(const QString &key)
{
    // QSettings also removes the keys below this one: removing "window" takes "window/width" with
    // it.
    m_settings->remove(key);
}

bool IniPreferencesStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void IniPreferencesStore::sync()
{
    m_settings->sync();
    // The caller gets no result, so this warning is the only sign of a failed write.
    if (m_settings->status() != QSettings::NoError)
        qCWarning(lcPlatform).noquote() << "[platform] preferences not saved to" << m_settings->fileName();
}

QString IniPreferencesStore::filePath() const
{
    return m_settings->fileName();
}

}  // namespace quoven
