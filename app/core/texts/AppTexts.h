#pragma once

#include "core/state/Providers.h"
#include "core/texts/AppLocale.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

namespace quoven {

class PreferencesStore;
class SecureStore;

// The text table of one language. Every visible text is written as a
// Vietnamese/English pair where it is shown; the table only says which side
// to show (pickText) and carries the few texts and formats that are shared.
// The tables hold no state besides their locale name, so they are passed by
// value.
class AppLocalizations
{
public:
    // "vi" or "en".
    const QString &localeName() const { return m_localeName; }
    bool isVietnamese() const { return m_localeName == u"vi"; }

    // The word for a unit of measure.
    QString unit() const;
    // A number with the pattern "#,##0.#" in the table's locale
    // (1234.56 -> "1.234,6" in Vietnamese, "1,234.6" in English).
    QString formatDecimal(double value) const;
    // The formatting locale of the table ("vi_VN" or "en_US").
    QLocale locale() const;

    bool operator==(const AppLocalizations &) const = default;

protected:
    explicit AppLocalizations(QString localeName)
        : m_localeName(std::move(localeName))
    {
    }

private:
    QString m_localeName;
};

class AppLocalizationsVi final : public AppLocalizations
{
public:
    AppLocalizationsVi()
        : AppLocalizations(QStringLiteral("vi"))
    {
    }
};

class AppLocalizationsEn final : public AppLocalizations
{
public:
    AppLocalizationsEn()
        : AppLocalizations(QStringLiteral("en"))
    {
    }
};

// The Vietnamese side of a text pair when the table is the Vietnamese one,
// the English side otherwise.
inline QString pickText(const AppLocalizations &texts, QString vi, QString en)
{
    return texts.isVietnamese() ? std::move(vi) : std::move(en);
}

// Raised when a table is asked for a language the app does not have.
class UnsupportedLocale : public std::invalid_argument
{
public:
    explicit UnsupportedLocale(const AppLocale &locale);
    const AppLocale &locale() const { return m_locale; }

private:
    AppLocale m_locale;
};

// True when the canonical language code is "en" or "vi".
bool isSupportedAppLocale(const AppLocale &locale);
// A new table for the locale's language; throws UnsupportedLocale otherwise.
AppLocalizations loadAppLocalizations(const AppLocale &locale);

// ---- The language in force -------------------------------------------------

// The chosen locale, or none (the app then shows Vietnamese).
class AppLocaleNotifier : public Notifier<std::optional<AppLocale>>
{
public:
    AppLocaleNotifier(ProviderContainer &container, std::optional<AppLocale> initial)
        : Notifier(std::move(initial))
        , m_container(&container)
    {
    }
    ProviderContainer &container() const { return *m_container; }
    // The stored choice read at start-up, arriving after the window is up:
    // applied unless a language was chosen meanwhile. Writes nothing.
    void applyStoredLocale(const std::optional<AppLocale> &stored)
    {
        if (stored && !state())
            setState(stored);
    }

private:
    friend QCoro::Task<> setAppLocale(AppLocaleNotifier &notifier, AppLocale locale);
    ProviderContainer *m_container;
};

// The start-up locale: none unless start-up overrides it with the stored
// choice (overrideInitialLocale).
extern const Provider<std::optional<AppLocale>> initialLocaleProvider;
ProviderOverride overrideInitialLocale(std::optional<AppLocale> locale);

// Takes its first state from initialLocaleProvider, once, when first built.
extern const NotifierProvider<AppLocaleNotifier> appLocaleProvider;

// The table of the chosen locale (Vietnamese when none is chosen).
extern const Provider<AppLocalizations> appLocalizationsProvider;

// The active table.
AppLocalizations appTextsOf(ProviderContainer &container);
// The active table, watched: the caller's build reruns on a language change.
AppLocalizations appTextsOf(Ref &ref);

// Switches the language at once, then stores its code under "app_locale" in
// the secure store. A failed write is ignored: the language still changes for
// this run. Never fails; safe to leave un-awaited.
QCoro::Task<> setAppLocale(AppLocaleNotifier &notifier, AppLocale locale);
QCoro::Task<> setAppLocale(ProviderContainer &container, AppLocale locale);

// The stored choice for start-up: "vi" or "en"; anything else, nothing stored
// or a failed read gives none.
QCoro::Task<std::optional<AppLocale>> loadStoredLocale(SecureStore &store);

// The same choice copied into the plain preferences (under the same key),
// where a start that needs nothing else from the secure store reads it
// without waiting for the system's keyring. The secure store's copy stays
// the one that counts: start-up applies it when it arrives.
std::optional<AppLocale> mirroredLocale(const PreferencesStore &preferences);
void mirrorLocale(PreferencesStore &preferences, const std::optional<AppLocale> &locale);

inline const QString appLocaleKey = QStringLiteral("app_locale");

}  // namespace quoven
