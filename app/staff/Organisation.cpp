/*
 * Holds the rules and the writes behind the organisation page: which default names are still worth
 * offering, which stored choice fits the loaded lists, how labels are worded and what may be
 * saved. These helpers work on their arguments alone. The writes are coroutines that build the
 * path segments and any JSON body first and then await one HrRepository request. Whether a
 * position counts under a department is decided by effectiveDepartmentOf, which
 * organisationSelectionOf relies on when it checks the stored choice.
 */
#include "staff/Organisation.h"

#include "staff/HrRepository.h"

#include "core/texts/AppTexts.h"
#include "ui/Format.h"

#include <QJsonObject>
#include <QSet>

namespace quoven {

namespace {

// A key for comparing names, not for showing or sending them. NFC makes an "ế" typed as a letter
// plus combining marks equal to the single code point, which lower-casing alone would not do.
QString foldedName(const QString &name)
{
    return name.trimmed().normalized(QString::NormalizationForm_C).toLower();
}

bool hasDepartment(const QList<Department> &departments, const QString &id)
{
    for (const Department &department : departments) {
        if (department.id == id)
            return true;
    }
    return false;
}

// Used for create and rename alike, so a rename sends `parent_id` too. The null QString becomes an
// empty JSON string, not a JSON null.
QJsonObject departmentBody(const QString &name)
{
    return QJsonObject{{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("parent_id"), QString()}};
}

QJsonObject positionBody(const QString &name, const QString &departmentId)
{
    return QJsonObject{{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("department_id"), departmentId}};
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QStringList orgSegments(const char *kind, const QString &id = {})
{
    QStringList segments{QString::fromLatin1(kind)};
    // Tests for null, not empty: the default argument stands for the whole collection, while an
    // empty but non-null id still adds a segment. Update and delete must therefore pass a non-null
    // id to address one record.
    if (!id.isNull())
        segments.append(id);
    return segments;
}

}  // namespace

const QStringList &defaultDepartmentNames()
{
    static const QStringList names{QStringLiteral("Phục vụ"),  QStringLiteral("Bếp"), QStringLiteral("Pha chế"),
                                   QStringLiteral("Thu ngân"), QStringLiteral("Kho"), QStringLiteral("Quản lý")};
    return names;
}

const QStringList &defaultPositionNames()
{
    static const QStringList names{QStringLiteral("Phục vụ"),  QStringLiteral("Lễ tân"),   QStringLiteral("Bếp trưởng"),
                                   QStringLiteral("Phụ bếp"),  QStringLiteral("Pha chế"),  QStringLiteral("Thu ngân"),
                                   QStringLiteral("Thủ kho"),  QStringLiteral("Quản lý ca")};
    return names;
}

QStringList suggestedDefaultNames(const QStringList &defaults, const QStringList &existing)
{
    // Folding the existing names first makes each default a single set lookup. With the defaults
    // "Bếp" and "Kho" and an existing " BẾP ", the set holds "bếp" and only "Kho" is left, in its
    // own spelling.
    QSet<QString> taken;
    for (const QString &name : existing)
        taken.insert(foldedName(name));
    QStringList left;
    for (const QString &name : defaults) {
        if (!taken.contains(foldedName(name)))
            left.append(name);
    }
    return left;
}

QString effectiveDepartmentOf(const Position &position, const std::optional<QList<Department>> &departments)
{
    if (position.departmentId.isEmpty())
        return {};
    // Without a list the id cannot be checked and is believed. With one, an id that matches no
    // department in it counts as none.
    if (departments && !hasDepartment(*departments, position.departmentId))
        return {};
    return position.departmentId;
}

OrganisationSelection organisationSelectionOf(const DepartmentChoice &stored,
                                              const AsyncValue<QList<Department>> &departments,
                                              const AsyncValue<QList<Position>> &positions)
{
    OrganisationSelection out;
    const bool departmentsFailed = departments.hasError();
    const bool departmentsEmpty = departments.hasValue() && departments.value->isEmpty();
    if (stored) {
        if (stored->isEmpty()) {
            // The empty choice stands for positions without a department, so the positions decide
            // whether it fits. Until they have a value it is kept, or loading would lose the
            // user's pick.
            if (!positions.hasValue()) {
                out.valid = stored;
            } else {
                // One position without an effective department is enough. With departments d1 and
                // d2, a position naming d9 counts as well; if each position names d1 or d2, the
                // choice lapses.
                for (const Position &position : *positions.value) {
                    if (effectiveDepartmentOf(position, departments.value).isEmpty()) {
                        out.valid = stored;
                        break;
                    }
                }
            }
        } else if (!departments.hasValue() || hasDepartment(*departments.value, *stored)) {
            // A department id is kept until a list with a value shows that it is absent.
            out.valid = stored;
        }
    }
    // True only when a list has disproved the choice; it stays false when nothing is stored or the
    // deciding list has no value yet.
    out.clearStored = stored.has_value() && !out.valid.has_value();
    // A failure hides the choice but leaves `valid` alone, so the pick can come back after a
    // successful reload.
    if (!departmentsFailed)
        out.shown = out.valid;
    // With no departments to pick from, the positions are listed unfiltered. A stored "d1" found
    // in the list gives the filter "d1"; with a failed list that has no value it gives "*" and
    // nothing is cleared.
    out.positionsFilter = (departmentsFailed || departmentsEmpty) ? DepartmentChoice(QStringLiteral("*")) : out.shown;
    return out;
}

QString requiresPermissionTooltip(const AppLocalizations &texts, const QString &key)
{
    // An unknown key comes back from permissionLabel unchanged, so the tooltip then quotes the key
    // itself.
    const QString label = permissionLabel(key, texts.isVietnamese());
    return pickText(texts, QStringLiteral("Cần quyền \"%1\"").arg(label),
                    QStringLiteral("Requires the \"%1\" permission").arg(label));
}

QString positionCountText(const AppLocalizations &texts, qint64 count)
{
    // Vietnamese nouns do not change with number, so only English needs a singular; 0 reads "0
    // positions".
    if (texts.isVietnamese())
        return QStringLiteral("%1 vị trí").arg(count);
    return count == 1 ? QStringLiteral("1 position") : QStringLiteral("%1 positions").arg(count);
}

QString departmentSubtitle(const AppLocalizations &texts, std::optional<qint64> positions, qint64 headCount)
{
    const QString staff = pickText(texts, QStringLiteral("%1 nhân viên").arg(headCount),
                                   QStringLiteral("%1 staff").arg(headCount));
    if (!positions)
        return staff;
    return positionCountText(texts, *positions) + QStringLiteral(" · ") + staff;
}

QString positionPayLabel(const AppLocalizations &texts, qint64 rate, const std::optional<QString> &mode)
{
    const QString m = mode.value_or(QStringLiteral("HOUR"));
    QString unit;
    if (m == u"SHIFT")
        unit = pickText(texts, QStringLiteral("ca"), QStringLiteral("shift"));
    else if (m == u"DAY")
        unit = pickText(texts, QStringLiteral("ngày"), QStringLiteral("day"));
    else if (m == u"MONTH")
        unit = pickText(texts, QStringLiteral("tháng"), QStringLiteral("month"));
    else
        unit = pickText(texts, QStringLiteral("giờ"), QStringLiteral("hour"));
    return formatMoney(rate) + QStringLiteral("/") + unit;
}

QString payRateFieldLabel(const AppLocalizations &texts, const QString &mode)
{
    if (mode == u"SHIFT")
        return pickText(texts, QStringLiteral("Đơn giá (đồng/ca)"), QStringLiteral("Rate (đ per shift)"));
    if (mode == u"DAY")
        return pickText(texts, QStringLiteral("Đơn giá (đồng/ngày công)"), QStringLiteral("Rate (đ per day worked)"));
    if (mode == u"MONTH")
        return pickText(texts, QStringLiteral("Lương tháng (đồng)"), QStringLiteral("Monthly salary (đ)"));
    return pickText(texts, QStringLiteral("Đơn giá (đồng/giờ)"), QStringLiteral("Rate (đ per hour)"));
}

bool isDepartmentNameValid(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Length is counted after trimming because the trimmed name is what the request bodies carry.
    return !trimmed.isEmpty() && characterCount(trimmed) <= 255;
}

bool isPositionFormValid(const QString &name, const QString &salaryMode, const QString &rate, const QString &otRate)
{
    if (!isDepartmentNameValid(name))
        return false;
    // Without a pay mode the rate texts are not looked at, so leftovers in them cannot block the
    // save.
    if (salaryMode.isEmpty())
        return true;
    const std::optional<qint64> pay = parseMoneyInput(rate);
    if (!pay || *pay <= 0)
        return false;
    const std::optional<qint64> overtime = parseMoneyInput(otRate);
    // Overtime may be missing or 0, whereas a pay rate of 0 fails above.
    return !overtime || *overtime >= 0;
}

// This and the writes below take their arguments by value because the coroutine frame must own
// them across the suspension; the shared pointer keeps the repository alive until the request
// ends.
QCoro::Task<> createDepartment(std::shared_ptr<HrRepository> repository, QString storeId, QString name)
{
    const QStringList segments = orgSegments("departments");
    const QJsonObject body = departmentBody(name);
    co_await repository->post(storeId, segments, body);
}

QCoro::Task<> updateDepartment(std::shared_ptr<HrRepository> repository, QString storeId, QString departmentId,
                               QString name)
{
    const QStringList segments = orgSegments("departments", departmentId);
    const QJsonObject body = departmentBody(name);
    co_await repository->patch(storeId, segments, body);
}

QCoro::Task<> deleteDepartment(std::shared_ptr<HrRepository> repository, QString storeId, QString departmentId)
{
    const QStringList segments = orgSegments("departments", departmentId);
    co_await repository->del(storeId, segments);
}

QCoro::Task<QString> createPosition(std::shared_ptr<HrRepository> repository, QString storeId, QString name,
                                    QString departmentId)
{
    const QStringList segments = orgSegments("positions");
    const QJsonObject body = positionBody(name, departmentId);
    const QJsonObject reply = co_await repository->postReading(storeId, segments, body);
    // A missing, null or numeric id gives "" instead of a failure, since the server has already
    // answered the create.
    const QJsonValue id = reply.value(QStringLiteral("id"));
    QString out = id.isString() ? id.toString() : QString();
    co_return out;
}

QCoro::Task<> updatePosition(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId,
                             QString name, QString departmentId)
{
    const QStringList segments = orgSegments("positions", positionId);
    // Name and department travel together, so a plain rename must pass the current department as
    // well; an empty one is sent as "".
    const QJsonObject body = positionBody(name, departmentId);
    co_await repository->patch(storeId, segments, body);
}

QCoro::Task<> deletePosition(std::shared_ptr<HrRepository> repository, QString storeId, QString positionId)
{
    const QStringList segments = orgSegments("positions", positionId);
    co_await repository->del(storeId, segments);
}

QCoro::Task<> createDefaultDepartments(std::shared_ptr<HrRepository> repository, QString storeId)
{
    // "defaults" takes the place of an id in the path. No names are sent, so editing
    // defaultDepartmentNames does not change this request.
    const QStringList segments = orgSegments("departments", QStringLiteral("defaults"));
    co_await repository->post(storeId, segments, RequestBody());
}

QCoro::Task<> createDefaultPositions(std::shared_ptr<HrRepository> repository, QString storeId)
{
    const QStringList segments = orgSegments("positions", QStringLiteral("defaults"));
    co_await repository->post(storeId, segments, RequestBody());
}

}  // namespace quoven
