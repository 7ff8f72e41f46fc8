#pragma once

#include <QJsonObject>
#include <QString>

namespace quoven {

// How the support team can be reached outside the app, from GET
// "/support/contact". Every field is "" when absent.
struct SupportContact
{
    QString email;
    QString phone;
    QString zalo;
    QString hours;

    // Missing or null fields read as ""; a value of another type fails the
    // whole reading (RecordParseFailure).
    static SupportContact fromJson(const QJsonObject &json);

    // Something to reach: the hours alone do not count.
    bool isPresent() const { return !email.isEmpty() || !phone.isEmpty() || !zalo.isEmpty(); }

    bool operator==(const SupportContact &) const = default;
};

}  // namespace quoven
