/*
 * Turns the salary component form into a record, formats a component's value for the form and the
 * list, and sends the create, update and delete requests. salaryComponentToSave reads the typed
 * texts and gives nullopt when the percent is unreadable, so a caller must check it before
 * sending. The start texts go the other way, from a record to the fields. A calc of "PERCENT"
 * selects the percent; otherwise the formatters use the amount.
 */
#include "payroll/SalaryComponentWrites.h"

#include "staff/HrRepository.h"

#include "core/net/ApiPath.h"
#include "ui/Format.h"

#include <QRegularExpression>
#include <cmath>

namespace quoven {

namespace {

// Built outside the coroutines: GCC 12 mishandles initializer lists in a
// coroutine frame.
QStringList componentCollectionSegments()
{
    return {QStringLiteral("salary-components")};
}

QStringList componentSegments(const QString &componentId)
{
    // Throws while the path is being built, before an update or delete sends anything.
    if (componentId.trimmed().isEmpty())
        throw InvalidPathSegment("a salary component without an id cannot be changed");
    return {QStringLiteral("salary-components"), componentId};
}

RequestBody componentBody(const SalaryComponent &component)
{
    return RequestBody::bytes(component.toJsonText(), QByteArrayLiteral("application/json"));
}

}  // namespace

std::optional<double> readComponentPercent(const QString &text)
{
    QString trimmed = text.trimmed();
    // An empty field means zero and is valid, unlike unreadable text, which gives nullopt.
    if (trimmed.isEmpty())
        return 0.0;
    // Vietnamese writes the decimal mark as a comma; both mean the same here.
    trimmed.replace(u',', u'.');
    // Works on the text after the comma swap: "-2,5" reads as -2.5, while "1.234,5" has become
    // "1.234.5" and is refused, so no thousands separators are accepted.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // The pattern sets no limit on length, so a number of several hundred digits can match and
    // still be too large for a double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<SalaryComponent> salaryComponentToSave(const std::optional<SalaryComponent> &editing,
                                                     const SalaryComponentFormValues &values)
{
    SalaryComponent component;
    // An edit keeps the id and the active state, which the form values do not supply; a new
    // component has no id and starts active.
    component.id = editing ? editing->id : QString();
    component.isActive = editing ? editing->isActive : true;
    component.name = values.name.trimmed();
    component.kind = values.kind;
    component.calc = values.calc;
    // The side not in use is reset to zero: changing a component from a fixed 50000 to 10 percent
    // saves amount 0 and percent 10.
    component.amount = values.calc == u"FIXED" ? parseDigits(values.amountText) : 0;
    component.percent = 0.0;
    // The percent text is read in this case alone, so bad text left in that field cannot block
    // saving a fixed amount.
    if (values.calc == u"PERCENT") {
        const std::optional<double> percent = readComponentPercent(values.percentText);
        if (!percent)
            return std::nullopt;
        component.percent = *percent;
    }
    return component;
}

QString componentAmountStartText(const std::optional<SalaryComponent> &component)
{
    // Zero opens as an empty field, not as "0".
    if (!component || component->calc == u"PERCENT" || component->amount == 0)
        return {};
    return groupThousands(component->amount);
}

QString componentPercentStartText(const std::optional<SalaryComponent> &component)
{
    if (!component || component->calc != u"PERCENT" || component->percent == 0.0)
        return {};
    // The shortest text that reads back as the same number, always with its
    // point, so that a whole percent opens as "10.0".
    QString text = QString::number(component->percent, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString salaryComponentValueText(const SalaryComponent &component)
{
    if (component.calc != u"PERCENT")
        return formatMoney(component.amount);
    const double percent = component.percent;
    // 10.0 shows as "10%" and 7.5 as "7.50%". The finite check is needed because infinity equals
    // its own truncation and would pass as whole.
    const bool whole = std::isfinite(percent) && percent == std::trunc(percent);
    return QString::number(percent, 'f', whole ? 0 : 2) + u'%';
}

QCoro::Task<> createSalaryComponent(std::shared_ptr<HrRepository> repository, QString storeId,
                                    SalaryComponent component)
{
    const QStringList segments = componentCollectionSegments();
    const RequestBody body = componentBody(component);
    co_await repository->post(storeId, segments, body);
}

QCoro::Task<> updateSalaryComponent(std::shared_ptr<HrRepository> repository, QString storeId, QString componentId,
                                    SalaryComponent component)
{
    // The path uses componentId, not component.id, so the caller decides which component is
    // changed.
    const QStringList segments = componentSegments(componentId);
    const RequestBody body = componentBody(component);
    co_await repository->patch(storeId, segments, body);
}

QCoro::Task<> deleteSalaryComponentRequest(std::shared_ptr<HrRepository> repository, QString storeId,
                                           QString componentId)
{
    const QStringList segments = componentSegments(componentId);
    co_await repository->del(storeId, segments);
}

QString salaryComponentWriteName(const QString &storeId)
{
    // Holds the store but no component id, so writes to different components of one store share a
    // single name.
    return QStringLiteral("payroll.salaryComponents|") + storeId;
}

}  // namespace quoven
