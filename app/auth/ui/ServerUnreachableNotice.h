#pragma once

#include <QWidget>

namespace quoven {

class ClockTimer;
class ProviderContainer;

// Says on the sign-in page that the server cannot be reached, while the app
// has seen a request go unanswered and none answered since. Without it the
// page just loses the parts only the server offers (the Google button, the
// support card) without a word. While shown it asks the server again every
// 15 seconds, so those parts come back soon after it answers.
class ServerUnreachableNotice final : public QWidget
{
    Q_OBJECT
public:
    explicit ServerUnreachableNotice(ProviderContainer &container, QWidget *parent = nullptr);

    static constexpr int probeSeconds = 15;

private:
    void render();

    ProviderContainer &m_container;
    ClockTimer *m_probe;
    QWidget *m_body = nullptr;
};

}  // namespace quoven
