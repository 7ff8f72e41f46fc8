/*
 * Loads the current store's signature settings and signature report as two separate async
 * providers. Each takes the store id first, then asks its own repository, so one can fail without
 * the other. The settings stay raw JSON for readSignatureSettings, while the report is parsed
 * before it is handed out.
 */
#include "menu/SignatureProviders.h"

#include "core/refresh/AppResetList.h"
#include "core/refresh/CacheRegistry.h"
#include "core/session/SessionHolder.h"
#include "core/state/StaysLoading.h"
#include "reports/ReportListsRepository.h"
#include "reports/ReportPaths.h"
#include "support/MarketingRepository.h"

namespace quoven {

const AsyncProvider<QJsonObject> signatureSettingsProvider(
    "signatureSettings", [](Ref &ref) -> QCoro::Task<QJsonObject> {
        storeScopedKeepAlive(ref);
        // Watched, not read, so that a change of store reruns the loader. The repository below is
        // read once per run.
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return co_await staysLoading<QJsonObject>(ref);
        const std::shared_ptr<MarketingRepository> repository = ref.read(marketingRepositoryProvider);
        co_return co_await repository->fetchSignatureSettings(storeId);
    });

const AsyncProvider<SignatureReport> signatureReportProvider(
    "signatureReport", [](Ref &ref) -> QCoro::Task<SignatureReport> {
        storeScopedKeepAlive(ref);
        const QString storeId = ref.watch(currentStoreIdProvider);
        if (storeId.isEmpty())
            co_return co_await staysLoading<SignatureReport>(ref);
        const std::shared_ptr<ReportsRepository> repository = ref.read(reportsRepositoryProvider);
        const QString path = reportPath(storeId, QStringLiteral("signature"));
        const QJsonObject reply = co_await repository->fetchReportJson(path);
        // A RecordParseFailure thrown here leaves the coroutine, so the provider fails as a whole
        // instead of giving a partial report.
        co_return parseSignatureReport(reply);
    });

namespace {
// Names both providers by address, so a new provider for this feature has to be added here to be
// reset with them.
const AppResetListEntry signatureResetEntry{&signatureSettingsProvider, &signatureReportProvider};
}  // namespace

}  // namespace quoven
