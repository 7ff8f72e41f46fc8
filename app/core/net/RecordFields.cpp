#include "core/net/RecordFields.h"

#include "core/session/SignedInUser.h"
#include "core/state/ProviderContainer.h"
#include "core/time/StoreClock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace quoven::recordfields {

namespace {

[[noreturn]] void throwWrongType(QLatin1StringView key, const char *what)
{
    throw RecordParseFailure(std::string("field ") + std::string(key.data(), size_t(key.size())) + " is not "
                             + what);
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

}  // namespace

QString text(const QJsonObject &json, QLatin1StringView key, const QString &fallback)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return fallback;
    if (!value.isString())
        throwWrongType(key, "text");
    return value.toString();
}

std::optional<QString> optionalText(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throwWrongType(key, "text");
    return value.toString();
}

QString requiredText(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (!value.isString())
        throwWrongType(key, "a required text");
    return value.toString();
}

qint64 integer(const QJsonObject &json, QLatin1StringView key, qint64 fallback)
{
    return optionalInteger(json, key).value_or(fallback);
}

std::optional<qint64> optionalInteger(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        throwWrongType(key, "a number");
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        throwWrongType(key, "a whole number in range");
    return qint64(number);
}

std::optional<double> optionalReal(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isDouble())
        throwWrongType(key, "a number");
    return value.toDouble();
}

bool flag(const QJsonObject &json, QLatin1StringView key, bool fallback)
{
    return optionalFlag(json, key).value_or(fallback);
}

std::optional<bool> optionalFlag(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isBool())
        throwWrongType(key, "yes/no");
    return value.toBool();
}

std::optional<QDateTime> optionalTime(const QJsonObject &json, QLatin1StringView key)
{
    const std::optional<QString> raw = optionalText(json, key);
    if (!raw)
        return std::nullopt;
    return parseIsoTime(*raw);
}

QList<QJsonObject> objectList(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        throwWrongType(key, "a list");
    const QJsonArray array = value.toArray();
    QList<QJsonObject> out;
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throwWrongType(key, "a list of objects");
        out.append(element.toObject());
    }
    return out;
}

namespace {

// The server's usual form, "2026-12-16T09:05:00+07:00" (optionally with a
// fraction of a second, "Z" or no zone), read without the general parser:
// a list of thousands of orders spends most of its reading time here.
// Anything else goes to QDateTime's own reader. No zone is the store's wall
// time, as for every form.
std::optional<QDateTime> parseCommonIsoTime(QStringView t)
{
    const auto digits = [&t](qsizetype at, qsizetype count, int &out) {
        if (at + count > t.size())
            return false;
        int v = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c - u'0');
        }
        out = v;
        return true;
    };
    int year, month, day, hour, minute, second;
    if (t.size() < 19 || t[4] != u'-' || t[7] != u'-' || (t[10] != u'T' && t[10] != u' ') || t[13] != u':'
        || t[16] != u':')
        return std::nullopt;
    if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour)
        || !digits(14, 2, minute) || !digits(17, 2, second))
        return std::nullopt;
    qsizetype at = 19;
    int ms = 0;
    if (at < t.size() && t[at] == u'.') {
        ++at;
        int scale = 100;
        const qsizetype start = at;
        while (at < t.size() && t[at] >= u'0' && t[at] <= u'9') {
            if (scale > 0) {
                ms += (t[at].unicode() - u'0') * scale;
                scale /= 10;
            }
            ++at;
        }
        if (at == start)
            return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (at == t.size())
        return storeMoment(date, time);
    if (t[at] == u'Z' && at + 1 == t.size())
        return QDateTime(date, time, Qt::UTC);
    if ((t[at] == u'+' || t[at] == u'-') && at + 6 == t.size() && t[at + 3] == u':') {
        int oh, om;
        if (!digits(at + 1, 2, oh) || !digits(at + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        const int offset = (oh * 3600 + om * 60) * (t[at] == u'-' ? -1 : 1);
        return QDateTime(date, time, Qt::UTC).addSecs(-offset);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QDateTime> parseIsoTime(const QString &text)
{
    return parseIsoTime(QStringView(text));
}

std::optional<QDateTime> parseIsoTime(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (std::optional<QDateTime> quick = parseCommonIsoTime(text))
        return quick;
    // Qt's reader wants the letter T between day and time.
    QString written = text.toString();
    if (written.size() > 10 && written.at(10) == u' ')
        written[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(written, Qt::ISODateWithMs);
    if (parsed.isValid() && parsed.timeSpec() != Qt::LocalTime)
        return parsed;
    // No zone: the fields are the store's wall clock. They are read once more
    // as UTC, where no hour is skipped, since Qt reads them on the PC's zone
    // and moves (or refuses) a time that the PC's clocks jump over.
    const QDateTime fields = QDateTime::fromString(written + u'Z', Qt::ISODateWithMs);
    if (fields.isValid())
        return storeMoment(fields.date(), fields.time());
    if (!parsed.isValid())
        return std::nullopt;
    return storeMoment(parsed.date(), parsed.time());
}

}  // namespace quoven::recordfields

namespace quoven {

bool UntilStoreChosen::await_ready() const noexcept
{
    // A build already dropped has nothing to wait for.
    return !ref.mounted();
}

namespace {

// Resumes a wait exactly once, when the last holder lets go: the queued call
// that ran, or the queued call thrown away unrun because the application
// ended first (its coroutines would otherwise stay suspended for good).
class ResumeWhenReleased
{
public:
    explicit ResumeWhenReleased(std::coroutine_handle<> waiting)
        : m_waiting(waiting)
    {
    }
    ResumeWhenReleased(const ResumeWhenReleased &) = delete;
    ResumeWhenReleased &operator=(const ResumeWhenReleased &) = delete;
    ~ResumeWhenReleased() { m_waiting.resume(); }

private:
    std::coroutine_handle<> m_waiting;
};

}  // namespace

void UntilStoreChosen::await_suspend(std::coroutine_handle<> waiting) const
{
    Ref *build = &ref;
    ref.onDispose([build, waiting] {
        // The container is going away: nothing is left to settle, so the wait
        // ends now. Otherwise it ends once the rebuild or disposal that drops
        // this build is over, so the build reads as dropped and its failure
        // reaches no one.
        QCoreApplication *app = QCoreApplication::instance();
        if (!build->mounted() || !app) {
            waiting.resume();
            return;
        }
        auto pending = std::make_shared<ResumeWhenReleased>(waiting);
        QMetaObject::invokeMethod(app, [pending]() mutable { pending.reset(); }, Qt::QueuedConnection);
    });
}

void UntilStoreChosen::await_resume() const
{
    // Only a dropped build gets here: it must not go on without a store.
    throw std::runtime_error("the list was dropped before a store was chosen");
}

}  // namespace quoven
