#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;

// Why the last session ended, on the sign-in page: a success notice after
// the user deleted their own login, the reason's sentence for a session the
// server ended (with the support contacts for a locked account or a
// suspended store), nothing otherwise. Follows the last sign-out reason.
class SignOutReasonNotice : public QWidget
{
    Q_OBJECT
public:
    explicit SignOutReasonNotice(ProviderContainer &container, QWidget *parent = nullptr);

    // The sentence for a reason code; none for codes without one.
    static std::optional<QString> reasonText(const QString &code, bool vietnamese);

private:
    void render(const std::optional<QString> &reason);

    ProviderContainer &m_container;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout;
};

}  // namespace quoven
