#pragma once

#include <QString>
#include <stdexcept>

namespace quoven {

// The base URL may not be used: it is not "https://" (or, in development
// builds, not plain http to this machine).
class InsecureBaseUrl : public std::logic_error
{
public:
    explicit InsecureBaseUrl(const QString &message)
        : std::logic_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

// The REST API base URL of the process ("" until configured).
QString apiBaseUrl();
// Sets it without checks (tests, and configureApiBaseUrl).
void setApiBaseUrl(const QString &url);

// The build's base URL: the QUOVEN_API_BASE_URL compile setting; development
// builds take the QUOVEN_API_BASE_URL environment variable first when set.
QString buildApiBaseUrl();

// Stores the build's base URL, then checks it with requireSecureBaseUrl.
void configureApiBaseUrl();

// Returns when the URL starts with "https://". Development builds (without
// QUOVEN_RELEASE_BUILD) also accept "http://" to 127.0.0.1, ::1 or localhost,
// which is how they reach the local stand-in server. Anything else throws
// InsecureBaseUrl.
void requireSecureBaseUrl(const QString &url);

// The check itself, with the build kind as an argument.
bool isAcceptedBaseUrl(const QString &url, bool releaseBuild);

}  // namespace quoven
