/*
 * Turns the codes of contracts and papers into Vietnamese or English labels, works out how many
 * days remain until a date, and sends the writes that add or remove a contract or paper. Each
 * write builds its path segments first and, when creating, its JSON body, then awaits the
 * repository's post or del. The label functions compare codes one by one and end in a fallback, so
 * an unknown code still gets a label. The code here invalidates no provider after a write.
 */
#include "staff/EmployeeFileRules.h"

#include "staff/HrRepository.h"

#include "core/net/OrderedJson.h"
#include "core/net/RecordFields.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

#include <QDate>
#include <QDateTime>

namespace quoven {

namespace {

// The literals hold Vietnamese letters, so they are decoded as UTF-8; read as Latin-1, an accented
// letter would come out as two or three wrong characters.
QString filePick(const AppLocalizations &t, const char *vi, const char *en)
{
    return pickText(t, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Wraps text that is already serialised. Going through a QJsonObject instead would sort the keys
// and lose the order the body was built in.
RequestBody jsonBody(const QByteArray &bytes)
{
    return RequestBody::bytes(bytes, QByteArrayLiteral("application/json"));
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QStringList fileSegments(const char *first, const QString &id, const char *tail = nullptr)
{
    // The id stays an entry of its own so that it can be encoded apart from the fixed words.
    // "employees", "e1", "contracts" gives three segments; without a tail the list ends at the id,
    // as the deletes need.
    QStringList segments{QString::fromLatin1(first), id};
    if (tail)
        segments.append(QString::fromLatin1(tail));
    return segments;
}

}  // namespace

const QStringList &contractTypeCodes()
{
    static const QStringList codes{QStringLiteral("PROBATION"), QStringLiteral("FIXED_TERM"),
                                   QStringLiteral("INDEFINITE"), QStringLiteral("SEASONAL")};
    return codes;
}

QString contractTypeLabel(const QString &type, const AppLocalizations &t)
{
    if (type == u"FIXED_TERM")
        return filePick(t, "Xác định thời hạn", "Fixed term");
    if (type == u"INDEFINITE")
        return filePick(t, "Không xác định thời hạn", "Indefinite");
    if (type == u"SEASONAL")
        return filePick(t, "Thời vụ", "Seasonal");
    // Serves PROBATION itself as well as unknown codes, so a code added to contractTypeCodes
    // without a branch above would show as a probation contract.
    return filePick(t, "Thử việc", "Probation");
}

const QStringList &payBasisCodes()
{
    static const QStringList codes{QStringLiteral("HOURLY"), QStringLiteral("SHIFT"), QStringLiteral("MONTHLY")};
    return codes;
}

QString payBasisLabel(const QString &salaryType, const AppLocalizations &t)
{
    if (salaryType == u"HOURLY")
        return filePick(t, "Theo giờ", "Hourly");
    if (salaryType == u"MONTHLY")
        return filePick(t, "Theo tháng", "Monthly");
    // SHIFT has no branch of its own and lands here; it is also the salaryType a new
    // EmploymentContract starts with.
    return filePick(t, "Theo ca", "Per shift");
}

const QStringList &documentTypeCodes()
{
    static const QStringList codes{QStringLiteral("DEGREE"), QStringLiteral("CERTIFICATE"), QStringLiteral("HEALTH"),
                                   QStringLiteral("OTHER")};
    return codes;
}

QString documentTypeLabel(const QString &type, const AppLocalizations &t)
{
    if (type == u"DEGREE")
        return filePick(t, "Bằng cấp", "Degree");
    if (type == u"CERTIFICATE")
        return filePick(t, "Chứng chỉ", "Certificate");
    if (type == u"HEALTH")
        return filePick(t, "Giấy khám sức khoẻ", "Health check");
    return filePick(t, "Khác", "Other");
}

std::optional<int> daysUntilDate(const QString &dateText)
{
    const QString text = dateText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A plain ISO day is tried first; only when that fails is the text read as a moment and turned
    // into the store's calendar day.
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        if (const std::optional<QDateTime> moment = recordfields::parseIsoTime(text))
            date = toStoreTime(*moment).date();
    }
    if (!date.isValid())
        return std::nullopt;
    const QDate today = storeToday();
    // Counts from today to the date, so the sign tells past from future: with today 2025-03-12,
    // the text "2025-03-10" gives -2 and "2025-03-15" gives 3.
    return int(today.daysTo(date));
}

QCoro::Task<> createEmployeeContract(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId,
                                     EmploymentContract contract)
{
    const QStringList segments = fileSegments("employees", employeeId, "contracts");
    // The contract is a by-value parameter and the body is finished before the await, so the
    // caller's copy may go away while the request runs.
    const RequestBody body = jsonBody(contractToJson(contract));
    co_await repository->post(storeId, segments, body);
}

QCoro::Task<> deleteEmployeeContract(std::shared_ptr<HrRepository> repository, QString storeId, QString contractId)
{
    const QStringList segments = fileSegments("contracts", contractId);
    co_await repository->del(storeId, segments);
}

QByteArray documentCreateBody(const QString &type, const QString &title, const QString &issuedDate,
                              const QString &expiresAt)
{
    // Only the title is trimmed; the type and both dates are passed on as given, and an empty date
    // keeps its key.
    return orderedJsonObjectText({
        {QStringLiteral("type"), type},
        {QStringLiteral("title"), title.trimmed()},
        {QStringLiteral("file_url"), QString()},
        {QStringLiteral("issued_date"), issuedDate},
        {QStringLiteral("expires_at"), expiresAt},
    });
}

QCoro::Task<> createEmployeeDocument(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId,
                                     QString type, QString title, QString issuedDate, QString expiresAt)
{
    const QStringList segments = fileSegments("employees", employeeId, "documents");
    const RequestBody body = jsonBody(documentCreateBody(type, title, issuedDate, expiresAt));
    co_await repository->post(storeId, segments, body);
}

QCoro::Task<> deleteEmployeeDocument(std::shared_ptr<HrRepository> repository, QString storeId, QString documentId)
{
    const QStringList segments = fileSegments("documents", documentId);
    co_await repository->del(storeId, segments);
}

}  // namespace quoven
