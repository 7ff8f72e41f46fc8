#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace quoven {

// A vendor push-messaging channel. Desktop builds have none, and every
// operation then completes without doing anything.
class PushService
{
public:
    virtual ~PushService() = default;

    virtual bool isSupported() const = 0;
    virtual QCoro::Task<> initialize() = 0;
    // The token the server sends pushes to; none without a channel.
    virtual QCoro::Task<std::optional<QString>> deviceToken() = 0;
    // Forgets the token, as at sign-out.
    virtual QCoro::Task<> reset() = 0;
};

}  // namespace quoven
