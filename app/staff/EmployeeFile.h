#pragma once

#include "core/state/Providers.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace quoven {

// One change in an employee's file (hired, promoted, moved …). The reply's
// id is not kept: the file shows changes, it never edits them.
struct EmployeeHistoryEvent
{
    QString type;
    QString effectiveDate;
    QString fromValue;
    QString toValue;
    QString note;
    QString createdByName;

    static EmployeeHistoryEvent fromJson(const QJsonObject &json);
    bool operator==(const EmployeeHistoryEvent &) const = default;
};

// One paper in the file (degree, certificate, health paper).
struct EmployeeDocument
{
    QString id;
    QString type = QStringLiteral("OTHER");  // DEGREE, CERTIFICATE, HEALTH, OTHER
    QString title;
    QString expiresAt;

    static EmployeeDocument fromJson(const QJsonObject &json);
    bool operator==(const EmployeeDocument &) const = default;
};

struct EmploymentContract
{
    QString id;
    QString contractNo;
    QString type;                               // PROBATION, FIXED_TERM, INDEFINITE, SEASONAL
    QString salaryType = QStringLiteral("SHIFT");  // HOURLY, MONTHLY, SHIFT
    qint64 baseSalary = 0;
    // The server left the amount out: this viewer may not see pay.
    bool salaryHidden = false;
    QString startDate;
    QString endDate;
    QString fileUrl;
    QString status = QStringLiteral("ACTIVE");
    QString signedAt;
    QString note;

    static EmploymentContract fromJson(const QJsonObject &json);
    bool operator==(const EmploymentContract &) const = default;
};

// The body of a new contract: ten keys in a fixed order, never the id or
// whether the amount was hidden.
QByteArray contractToJson(const EmploymentContract &contract);

// The file of one employee, keyed by employee id; store-scoped, loading
// while no store is chosen, on the app-wide reset list.
extern const AsyncFamily<QList<EmployeeHistoryEvent>> employeeHistoryProvider;
extern const AsyncFamily<QList<EmployeeDocument>> employeeDocumentsProvider;
extern const AsyncFamily<QList<EmploymentContract>> employeeContractsProvider;

}  // namespace quoven
