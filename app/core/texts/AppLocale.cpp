/*
 * Turns language codes and tags into one normal form and maps that form to a formatting locale.
 * fromTag splits a tag and hands the pieces to the constructor, which trims them, fixes their case
 * and replaces old language codes, so equal choices compare equal.
 */
#include "core/texts/AppLocale.h"

namespace quoven {

QString canonicalLanguageCode(QStringView code)
{
    const QString lower = code.trimmed().toString().toLower();
    // Deprecated two-letter codes of the language subtag registry with their
    // preferred values.
    static const QHash<QString, QString> replaced = {
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    // A code without a replacement falls back to itself: " IW " becomes "he", "FR" becomes "fr".
    return replaced.value(lower, lower);
}

AppLocale::AppLocale(QStringView languageCode, QStringView countryCode)
    : m_language(canonicalLanguageCode(languageCode))
    , m_country(countryCode.trimmed().toString().toUpper())
{
}

AppLocale AppLocale::fromTag(QStringView tag)
{
    QString text = tag.trimmed().toString();
    text.replace(u'-', u'_');
    const QStringList parts = text.split(u'_', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return AppLocale(QStringView());
    QString country;
    // Starts after the language; the last match wins. "zh-Hant-TW" gives "zh", "Hant", "TW":
    // "Hant" is passed over and "TW" kept.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // A four-letter part is a script; a region is two letters or three digits.
        if (parts[i].size() == 2 || (parts[i].size() == 3 && parts[i].front().isDigit()))
            country = parts[i];
    }
    return AppLocale(parts.front(), country);
}

QString AppLocale::toString() const
{
    return m_country.isEmpty() ? m_language : m_language + u'_' + m_country;
}

QLocale AppLocale::toQLocale() const
{
    // Vietnamese formats as in Vietnam whatever the region, while "en_GB" falls through and keeps
    // its own.
    if (m_language == u"vi")
        return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    if (m_language == u"en" && (m_country.isEmpty() || m_country == u"US"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(toString());
}

}  // namespace quoven
