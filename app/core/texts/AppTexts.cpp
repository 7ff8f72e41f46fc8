/*
 * Chooses the text table in force and keeps the language choice in storage. The choice starts from
 * initialLocaleProvider, lives in appLocaleProvider and is watched by appLocalizationsProvider,
 * which turns it into a table. setAppLocale changes that state first, then copies the code to the
 * preferences and the secure store, from which loadStoredLocale and mirroredLocale read it back.
 */
#include "core/texts/AppTexts.h"

#include "core/platform/PreferencesStore.h"
#include "core/platform/SecureStore.h"
#include "core/session/ServiceProviders.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcTexts, "quoven.texts")

namespace quoven {

QString AppLocalizations::unit() const
{
    return isVietnamese() ? QStringLiteral("Đơn vị") : QStringLiteral("Unit");
}

QLocale AppLocalizations::locale() const
{
    return isVietnamese() ? QLocale(QLocale::Vietnamese, QLocale::Vietnam)
                          : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString AppLocalizations::formatDecimal(double value) const
{
    // NaN and the infinities have no integer form, so they leave before the cast to qint64 below.
    if (!std::isfinite(value))
        return locale().toString(value);
    // One decimal at most, ties to even, no trailing zero.
    double rounded = std::nearbyint(value * 10.0) / 10.0;
    // -0.04 rounds to -0.0, which equals 0.0 and is replaced by the positive zero.
    if (rounded == 0.0)
        rounded = 0.0;  // no "-0"
    const QLocale loc = locale();
    // Whole values print without a decimal: 2.04 rounds to 2.0 and shows "2", while 0.25 rounds to
    // 0.2 and takes the last line. The bound lies below 2^53, so the cast is exact and cannot
    // overflow.
    if (std::abs(rounded) < 9e15 && rounded == std::trunc(rounded))
        return loc.toString(qint64(rounded));
    return loc.toString(rounded, 'f', 1);
}

UnsupportedLocale::UnsupportedLocale(const AppLocale &locale)
    : std::invalid_argument(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\".")
                                .arg(locale.toString())
                                .toStdString())
    , m_locale(locale)
{
}

bool isSupportedAppLocale(const AppLocale &locale)
{
    // The region plays no part: "en_GB" is supported and gets the English table.
    return locale.languageCode() == u"en" || locale.languageCode() == u"vi";
}

AppLocalizations loadAppLocalizations(const AppLocale &locale)
{
    if (locale.languageCode() == u"en")
        return AppLocalizationsEn();
    if (locale.languageCode() == u"vi")
        return AppLocalizationsVi();
    throw UnsupportedLocale(locale);
}

const Provider<std::optional<AppLocale>> initialLocaleProvider(
    "initialLocale", [](Ref &) { return std::optional<AppLocale>(); }, ProviderLifetime::keepAlive);

ProviderOverride overrideInitialLocale(std::optional<AppLocale> locale)
{
    Provider<std::optional<AppLocale>>::BuildFn build = [locale](Ref &) { return locale; };
    return overrideProvider(initialLocaleProvider, std::move(build));
}

const NotifierProvider<AppLocaleNotifier> appLocaleProvider("appLocale", [](Ref &ref) {
    // Read, not watched: a later change of the initial locale does not rebuild the notifier and
    // lose the user's choice.
    return std::make_unique<AppLocaleNotifier>(ref.container(), ref.read(initialLocaleProvider));
});

const Provider<AppLocalizations> appLocalizationsProvider(
    "appLocalizations",
    [](Ref &ref) -> AppLocalizations {
        const std::optional<AppLocale> chosen = ref.watch(appLocaleProvider);
        // Checked first because loadAppLocalizations throws for other languages; a choice of "fr"
        // shows Vietnamese instead of failing the provider.
        if (chosen && isSupportedAppLocale(*chosen))
            return loadAppLocalizations(*chosen);
        return AppLocalizationsVi();
    },
    ProviderLifetime::keepAlive);

AppLocalizations appTextsOf(ProviderContainer &container)
{
    return container.read(appLocalizationsProvider);
}

AppLocalizations appTextsOf(Ref &ref)
{
    return ref.watch(appLocalizationsProvider);
}

QCoro::Task<> setAppLocale(AppLocaleNotifier &notifier, AppLocale locale)
{
    // Set before the stores are looked up, so the language changes even when neither can be
    // reached.
    notifier.setState(locale);
    // The store outlives the container; nothing of the notifier is touched
    // after the wait.
    SecureStore *store = nullptr;
    try {
        store = notifier.container().read(secureStoreProvider);
    } catch (const std::exception &e) {
        qCWarning(lcTexts).noquote() << "[locale] không lấy được kho bảo mật:" << e.what();
        co_return;
    }
    const QString code = locale.languageCode();
    // An empty language code is never stored, though the state above has already taken it.
    if (!store || code.isEmpty())
        co_return;
    // Done before the wait, while the notifier may still be used. Its own try block keeps a
    // preferences failure from stopping the secure write.
    try {
        if (PreferencesStore *preferences = notifier.container().read(preferencesStoreProvider))
            mirrorLocale(*preferences, locale);
    } catch (const std::exception &e) {
        qCWarning(lcTexts).noquote() << "[locale] không chép được app_locale sang tuỳ chọn:" << e.what();
    }
    try {
        // The code is a local of the coroutine, so it stays alive until the write ends.
        co_await store->write(appLocaleKey, code);
    } catch (const std::exception &e) {
        qCWarning(lcTexts).noquote() << "[locale] không ghi được app_locale:" << e.what();
    } catch (...) {
        qCWarning(lcTexts).noquote() << "[locale] không ghi được app_locale";
    }
}

QCoro::Task<> setAppLocale(ProviderContainer &container, AppLocale locale)
{
    // Not a coroutine itself: it looks up the notifier and passes on the other overload's task.
    return setAppLocale(container.notifier(appLocaleProvider), std::move(locale));
}

namespace {

// A stored language code: "vi" or "en", nothing for anything else.
std::optional<AppLocale> storedLocaleFrom(const QString &stored)
{
    // The match is exact, so "VI" or "vi_VN" gives none; setAppLocale stores the bare lower-case
    // code, which fits.
    if (stored == u"vi" || stored == u"en")
        return AppLocale(stored);
    return std::nullopt;
}

}  // namespace

QCoro::Task<std::optional<AppLocale>> loadStoredLocale(SecureStore &store)
{
    std::optional<QString> stored;
    try {
        stored = co_await store.read(appLocaleKey);
    } catch (const std::exception &e) {
        qCWarning(lcTexts).noquote() << "[locale] không đọc được app_locale:" << e.what();
        co_return std::nullopt;
    } catch (...) {
        co_return std::nullopt;
    }
    co_return stored ? storedLocaleFrom(*stored) : std::nullopt;
}

std::optional<AppLocale> mirroredLocale(const PreferencesStore &preferences)
{
    return storedLocaleFrom(preferences.value(appLocaleKey).toString());
}

void mirrorLocale(PreferencesStore &preferences, const std::optional<AppLocale> &locale)
{
    // No choice or an unsupported one leaves the earlier copy as it was, rather than clearing it.
    if (!locale || !isSupportedAppLocale(*locale))
        return;
    const QString code = locale->languageCode();
    // Skips the write when the copy already agrees.
    if (preferences.value(appLocaleKey).toString() != code)
        preferences.setValue(appLocaleKey, code);
}

}  // namespace quoven
