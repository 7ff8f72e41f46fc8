#pragma once

#include "core/enums/SignInEnums.h"
#include "core/errors/AppFailure.h"
#include "core/errors/ErrorTypeName.h"

namespace quoven {

// Reading a stored token failed. The cause is kept for the log; the text
// names only its type, never a token.
class TokenReadFailure : public AppFailure
{
public:
    TokenReadFailure(QString key, std::exception_ptr cause)
        : AppFailure(withDetail("TokenReadFailure", key + QStringLiteral(": ") + errorTypeName(cause)))
        , m_key(std::move(key))
        , m_cause(std::move(cause))
    {
    }
    const QString &key() const { return m_key; }  // "access_token" or "refresh_token"
    const std::exception_ptr &cause() const { return m_cause; }

private:
    QString m_key;
    std::exception_ptr m_cause;
};

// Writing the biometric account flag failed its read-back check.
class SinhTracGhiHong : public AppFailure
{
public:
    SinhTracGhiHong()
        : AppFailure(QStringLiteral("SinhTracGhiHong"))
    {
    }
};

// The account signing in is not a management account.
class KhongPhaiTaiKhoanQuanLy : public AppFailure
{
public:
    KhongPhaiTaiKhoanQuanLy()
        : AppFailure(QStringLiteral("KhongPhaiTaiKhoanQuanLy"))
    {
    }
};

// A desktop Google sign-in ended without a result.
class GoogleDesktopHuy : public AppFailure
{
public:
    explicit GoogleDesktopHuy(LyDoHuyGoogleDesktop reason)
        : AppFailure(withDetail("GoogleDesktopHuy", enumName(reason)))
        , m_reason(reason)
    {
    }
    LyDoHuyGoogleDesktop reason() const { return m_reason; }

private:
    LyDoHuyGoogleDesktop m_reason;
};

// A desktop Google sign-in failed.
class GoogleDesktopLoi : public AppFailure
{
public:
    explicit GoogleDesktopLoi(QString message)
        : AppFailure(withDetail("GoogleDesktopLoi", message))
        , m_message(std::move(message))
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace quoven
