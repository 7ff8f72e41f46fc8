#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

namespace quoven {

// A language choice as the app holds it: a language code with an optional
// region, e.g. "vi", "en", "vi_VN". The language code is kept canonical:
// lower-case, with deprecated codes replaced by their current ones ("in" is
// "id"), as the platform does for every locale.
class AppLocale
{
public:
    explicit AppLocale(QStringView languageCode, QStringView countryCode = {});

    // Parses "vi", "vi_VN", "en-US" or "zh_Hant_TW" (the script is dropped).
    static AppLocale fromTag(QStringView tag);

    const QString &languageCode() const { return m_language; }
    const QString &countryCode() const { return m_country; }
    // "vi", "vi_VN".
    QString toString() const;
    // The number and date formatting locale for this choice.
    QLocale toQLocale() const;

    bool operator==(const AppLocale &) const = default;

private:
    QString m_language;
    QString m_country;
};

// The language code with deprecated codes replaced.
QString canonicalLanguageCode(QStringView code);

}  // namespace quoven
