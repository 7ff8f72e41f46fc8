#pragma once

#include "core/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace quoven {

// What the user sees while start-up decides whether a stored session can be
// resumed.
class SplashPage : public QWidget
{
    Q_OBJECT
public:
    explicit SplashPage(ProviderContainer &container, QWidget *parent = nullptr);
};

// The splash page while the sign-in status is unknown, its child otherwise.
class SplashGate : public QWidget
{
    Q_OBJECT
public:
    SplashGate(ProviderContainer &container, QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    bool isShowingSplash() const;

private:
    QStackedLayout *m_layout;
    QPointer<QWidget> m_child;
    QPointer<SplashPage> m_splash;
};

}  // namespace quoven
