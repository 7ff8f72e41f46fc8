#pragma once

#include <QWidget>
#include <exception>
#include <functional>

namespace quoven {

class ProviderContainer;

// The Google choice of a re-authentication. This build has no way to get a
// Google identity token for re-authentication, so it only says so (and
// yields no proof); the password stays the working proof.
class GoogleReauthButton final : public QWidget
{
    Q_OBJECT
public:
    GoogleReauthButton(ProviderContainer &container, std::function<void(std::exception_ptr)> onError,
                       const QString &key = {}, QWidget *parent = nullptr);

    QString noticeText() const { return m_notice; }

private:
    std::function<void(std::exception_ptr)> m_onError;
    QString m_notice;
};

}  // namespace quoven
