#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <optional>

namespace quoven {

// One platform notice (maintenance, incident, new feature, policy, tip).
struct SystemNotice
{
    QString id;
    QString kind;  // "loai": "BAO_TRI", "SU_CO", "TINH_NANG_MOI", "CHINH_SACH", "MEO" or any other
    QString title;
    QString body;
    QDateTime start;
    std::optional<QDateTime> expectedEnd;
    int version = 0;
    QString detailsUrl;  // "" unless it lies on the service's own web site

    bool operator==(const SystemNotice &) const = default;

    // None when the id, kind, title or a readable start is missing.
    static std::optional<SystemNotice> fromJson(const QJsonObject &o);
    // All eight keys, instants in UTC with milliseconds.
    QJsonObject toJson() const;
};

// The service's system-wide pause of new orders.
struct OrderingPause
{
    QString reason;
    std::optional<QDateTime> reopenAt;
    std::optional<QDateTime> since;
    bool operator==(const OrderingPause &) const = default;
};

struct SystemStatus
{
    QList<SystemNotice> notices;
    std::chrono::microseconds clockSkew{0};  // server time minus local time
    QSet<QString> hiddenKeys;
    std::optional<OrderingPause> orderingPause;
    bool operator==(const SystemStatus &) const = default;

    bool orderingPaused() const { return orderingPause.has_value(); }
};

// The origin a details link must begin with (an "https://" address ending in "/").
QString systemNoticeWebOrigin();

QList<SystemNotice> systemNoticesFromJson(const QJsonValue &list);
// A pause only when "ordering_pause" is an object whose "paused" is exactly true.
std::optional<OrderingPause> orderingPauseFromJson(const QJsonValue &answer);
// ISO 8601; a text without a zone counts as local time. Null when unreadable.
QDateTime parseNoticeInstant(const QJsonValue &value);

QDateTime serverNow(const SystemStatus &status, const QDateTime &localNow);
bool noticeHasStarted(const SystemNotice &notice, const QDateTime &now);
bool isMaintenanceOrIncident(const SystemNotice &notice);
// id ":" version ":" "true"/"false" (whether it had started).
QString noticeHideKey(const SystemNotice &notice, const QDateTime &now);
// The notices to show: not ended, not hidden, started maintenance and
// incidents first, then other started ones, then upcoming ones; by start.
QList<SystemNotice> filterVisibleNotices(const QList<SystemNotice> &notices, const QDateTime &now,
                                         const QSet<QString> &hiddenKeys);
QList<SystemNotice> visibleNotices(const SystemStatus &status, const QDateTime &localNow);

// The cache kept between runs ("luu_luc", "lech_ms", "notices").
QJsonObject systemStatusCacheJson(const QList<SystemNotice> &notices, std::chrono::microseconds skew,
                                  const QDateTime &localNow);
struct SystemStatusCache
{
    QList<SystemNotice> notices;
    std::chrono::microseconds skew{0};
};
// Nothing for an empty, unreadable or older than 14 days text; throws
// std::out_of_range for a save time beyond the range of instants.
std::optional<SystemStatusCache> parseSystemStatusCache(const QString &text, const QDateTime &localNow);

inline const QString systemStatusCacheKey = QStringLiteral("quoven_system_status");
inline const QString systemStatusHiddenKey = QStringLiteral("quoven_system_status_hidden");

}  // namespace quoven
