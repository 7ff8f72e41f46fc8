/*
 * Builds canned answers as plain values and settles their language as they go out. The JSON
 * factories share one encoder. A worded reply carries two bodies, Vietnamese in body and English
 * in englishBody, until inLanguageOf keeps one of them. The with… helpers change a copy, so a
 * stored reply can be reused with another header, delay or fault.
 */
#include "Reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quoven::standin {

namespace {
QByteArray encodeJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: QJsonDocument only holds containers, so wrap and unwrap.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets: the string a is encoded as ["a"] and comes out as "a", quotes
    // included.
    return wrapped.mid(1, wrapped.size() - 2);
}
QJsonObject errorBody(const QString &code, const QString &message, const QJsonObject &more = {})
{
    QJsonObject inner{{QStringLiteral("code"), code}};
    if (!message.isEmpty())
        inner.insert(QStringLiteral("message"), message);
    // Runs after code and message are in place, so a key of the same name in more replaces them.
    for (auto it = more.begin(); it != more.end(); ++it)
        inner.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("error"), inner}};
}

// "vi", "en" or nothing for one entry of Accept-Language ("en-US;q=0.8"),
// with its weight.
std::pair<QString, double> languageEntry(const QByteArray &entry)
{
    const QList<QByteArray> parts = entry.split(';');
    const QString tag = QString::fromLatin1(parts.first().trimmed()).toLower();
    double weight = 1.0;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts.at(i).trimmed();
        if (param.startsWith("q=")) {
            bool ok = false;
            weight = param.mid(2).toDouble(&ok);
            // An unreadable weight counts as 0, and answerLanguageOf takes nothing that is not
            // above its starting 0.0.
            if (!ok)
                weight = 0.0;
        }
    }
    // Keeps the primary subtag, so "en-us" and "en_us" both become "en".
    const QString primary = tag.section(u'-', 0, 0).section(u'_', 0, 0);
    if (primary == u"vi" || primary == u"en")
        return {primary, weight};
    return {QString(), weight};
}

}  // namespace

Wording notAllowedWording()
{
    return {QStringLiteral("Bạn không có quyền thực hiện thao tác này."),
            QStringLiteral("You don't have permission to do this.")};
}

Wording notFoundWording()
{
    return {QStringLiteral("Không tìm thấy dữ liệu này."), QStringLiteral("This item was not found.")};
}

QString answerLanguageOf(const RecordedRequest &request)
{
    QString best;
    double bestWeight = 0.0;
    // The first of the highest weight wins, as the header lists them.
    for (const QByteArray &entry : request.header("Accept-Language").split(',')) {
        const auto [language, weight] = languageEntry(entry);
        // For "vi;q=0.5, en-US;q=0.8" bestWeight goes 0.0, 0.5, 0.8 and the answer is en. An entry
        // with q=0 cannot win, even when it stands alone.
        if (!language.isEmpty() && weight > bestWeight) {
            best = language;
            bestWeight = weight;
        }
    }
    return best.isEmpty() ? QStringLiteral("vi") : best;
}

Reply Reply::json(const QJsonValue &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = encodeJson(body);
    reply.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    return reply;
}

Reply Reply::raw(const QByteArray &body, const QByteArray &contentType, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    if (!contentType.isEmpty())
        reply.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    return reply;
}

Reply Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

Reply Reply::error(int status, const QString &code, const QString &message)
{
    return json(errorBody(code, message), status);
}

Reply Reply::refusal(int status, const QString &code, const Wording &message)
{
    return refusal(status, code, message, {});
}

Reply Reply::refusal(int status, const QString &code, const Wording &message, const QJsonObject &more)
{
    return worded(message, [&code, &more](const QString &text) { return errorBody(code, text, more); }, status);
}

// Calls body twice before returning, which is why refusal can capture its arguments by reference.
// A side effect in body would happen twice.
Reply Reply::worded(const Wording &text, const std::function<QJsonValue(const QString &text)> &body, int status)
{
    Reply reply = json(body(text.vi), status);
    reply.englishBody = encodeJson(body(text.en));
    return reply;
}

Reply Reply::failure(Fault fault)
{
    Reply reply;
    reply.fault = fault;
    return reply;
}

Reply Reply::withHeader(const QByteArray &name, const QByteArray &value) const
{
    Reply copy = *this;
    // Replaces the first header of that name where it stands and appends only when there is none,
    // so overriding the Content-Type set by json does not send two.
    for (auto &header : copy.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return copy;
        }
    }
    copy.headers.append({name, value});
    return copy;
}

Reply Reply::withDelay(int ms) const
{
    Reply copy = *this;
    copy.delayMs = ms;
    return copy;
}

Reply Reply::withFault(Fault fault) const
{
    Reply copy = *this;
    copy.fault = fault;
    return copy;
}

Reply Reply::inLanguageOf(const RecordedRequest &request) const
{
    Reply spoken = *this;
    // An empty englishBody means one text for all languages, so the request's header is not looked
    // at.
    if (!englishBody.isEmpty() && answerLanguageOf(request) == u"en")
        spoken.body = englishBody;
    // With this cleared, a second call leaves the chosen body as it is, whatever request it is
    // given.
    spoken.englishBody.clear();
    return spoken;
}

QByteArray Reply::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

}  // namespace quoven::standin
