#pragma once

#include <QWidget>
#include <exception>
#include <functional>

class QLabel;

namespace quoven {

class ProviderContainer;
class SecondaryButton;

// The Google choice of a re-authentication. This build has no way to get a
// Google identity token for re-authentication, so it only says so (and
// yields no proof); the password stays the working proof.
//
// Where Google is one choice beside another, the notice waits until the
// owner picks Google: a red line about a method nobody chose reads like an
// error on the page. Where it is the only method, it shows at once.
class GoogleReauthButton final : public QWidget
{
    Q_OBJECT
public:
    GoogleReauthButton(ProviderContainer &container, std::function<void(std::exception_ptr)> onError,
                       const QString &key = {}, QWidget *parent = nullptr, bool chosen = true);

    QString noticeText() const { return m_notice; }
    bool isNoticeShown() const;
    // Picks Google: the notice appears in place of the choice.
    void choose();

private:
    std::function<void(std::exception_ptr)> m_onError;
    QString m_notice;
    QLabel *m_noticeLabel = nullptr;
    SecondaryButton *m_choice = nullptr;
};

}  // namespace quoven
