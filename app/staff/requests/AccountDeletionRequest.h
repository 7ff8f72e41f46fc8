#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <exception>
#include <optional>

namespace quoven {

// A staff member's request to have their job at the store deleted. A value
// of the wrong JSON type reads as absent: one odd field never hides the
// request from the owner.
struct AccountDeletionRequest
{
    QString id;
    QString staffName;
    QString reason;
    QString status;  // "PENDING", "APPROVED", "REJECTED", "WITHDRAWN"
    QString decidedByName;
    std::optional<QDateTime> decidedAt;  // on the store's clock
    QString note;
    std::optional<QDateTime> createdAt;  // on the store's clock

    static AccountDeletionRequest fromJson(const QJsonObject &json);
    bool operator==(const AccountDeletionRequest &) const = default;
};

// Why a decision failed.
enum class DecideFailure { alreadyDecided, notFound, network, unknown };
DecideFailure decideFailureOf(const std::exception_ptr &error);

}  // namespace quoven
