#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

namespace quoven {

using QueryItems = QList<QPair<QString, QString>>;
using HeaderItems = QList<QPair<QByteArray, QByteArray>>;

// A URI, or none when the text is not one. Only format errors give none.
std::optional<QUrl> tryParseUri(const QString &text);

// One query component, fully percent-encoded: "+" becomes "%2B", so servers
// never read it as a space.
QString encodeQueryComponent(const QString &value);
// "a=1&b=x%2By", in the given order, keys and values encoded.
QString encodeQuery(const QueryItems &items);

// The lower-cased host is a tunnel host ("….ngrok.app", "….ngrok-free.app",
// "….ngrok.dev", "….ngrok.io").
bool isNgrokHost(const QString &host);
// {"ngrok-skip-browser-warning": "true"} for a tunnel host, else nothing.
HeaderItems ngrokHeadersFor(const QString &url);

}  // namespace quoven
