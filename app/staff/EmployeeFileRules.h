#pragma once

#include "staff/EmployeeFile.h"

#include "core/texts/AppTexts.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quoven {

class HrRepository;

// The contract types in the order the add form offers them; any other
// code reads as PROBATION.
const QStringList &contractTypeCodes();
QString contractTypeLabel(const QString &type, const AppLocalizations &texts);
// HOURLY, SHIFT, MONTHLY in the form's order; any other code reads as per
// shift.
const QStringList &payBasisCodes();
QString payBasisLabel(const QString &salaryType, const AppLocalizations &texts);
// DEGREE, CERTIFICATE, HEALTH, OTHER in the form's order; any other code
// reads as Other.
const QStringList &documentTypeCodes();
QString documentTypeLabel(const QString &type, const AppLocalizations &texts);

// Whole days from today's date (the app clock, local) to the date of the
// text: negative when past, 0 on the day; none for an empty or unreadable
// text.
std::optional<int> daysUntilDate(const QString &dateText);

// The writes of the Contracts and Papers tabs. The contract and paper paths
// name only their own id; every id goes through the repository's path
// encoding. The answers are not read; failures propagate.
QCoro::Task<> createEmployeeContract(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId,
                                     EmploymentContract contract);
QCoro::Task<> deleteEmployeeContract(std::shared_ptr<HrRepository> repository, QString storeId, QString contractId);
// Every value of the body is text; `file_url` is always "": no scan is
// stored.
QByteArray documentCreateBody(const QString &type, const QString &title, const QString &issuedDate,
                              const QString &expiresAt);
QCoro::Task<> createEmployeeDocument(std::shared_ptr<HrRepository> repository, QString storeId, QString employeeId,
                                     QString type, QString title, QString issuedDate, QString expiresAt);
QCoro::Task<> deleteEmployeeDocument(std::shared_ptr<HrRepository> repository, QString storeId, QString documentId);

}  // namespace quoven
