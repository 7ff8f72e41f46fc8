#pragma once

#include "core/net/NetTestKit.h"
#include "support/SampleOwner.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/theme/Motion.h"

#include <QLabel>
#include <QTimeZone>
#include <QVBoxLayout>

namespace quoven::test {

// The Zalo card tests: the sample store signed in as its owner, the
// virtual clock in the middle of a month (the stand-in dates its samples by
// it: the month holds messages and has used some of its free ones), and a
// window that holds the card under test.
class ZnsCardFixture
{
public:
    ZnsCardFixture()
    {
        overrideAnimationsDisabled(true);
        net = std::make_unique<NetFixture>();
        // On a whole second: the stand-in writes its moments to the second,
        // and a link stamped 15 minutes on must read "15:00" left.
        net->clock.setNow(QDateTime(QDate(2026, 7, 15), QTime(5, 0), QTimeZone::utc()));
        store = std::make_unique<standin::SampleStore>(net->server, QStringLiteral("pw"));
        // A top-up link's expiry is stamped on the same clock the dialog
        // counts down on, so the countdown reads the same on a slow start.
        store->setNowSource([clock = &net->clock] { return clock->now(); });
        store->installAll();
        signInSampleOwner(*net, *store);
    }
    ~ZnsCardFixture()
    {
        deleteDialogRoutes();
        window.reset();
        store.reset();
        net.reset();
        QCoreApplication::processEvents();
        overrideAnimationsDisabled(std::nullopt);
    }

    // Shows `card` alone in a window `width` wide.
    template<class W>
    W *show(W *card, int width = 600, int height = 900)
    {
        window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(card);
        column->addStretch(1);
        if (!showWindow(*window, QSize(width, height)))
            qWarning("window not exposed");
        return card;
    }

    int requestCount(const QString &method, const QString &pattern) const
    {
        return int(net->server.requestsTo(method, pattern).size());
    }

    std::unique_ptr<NetFixture> net;
    std::unique_ptr<standin::SampleStore> store;
    std::unique_ptr<QWidget> window;
};

// The open result dialog's card ("resultDialog"), if any.
inline QWidget *openResultDialog()
{
    for (DialogRoute *route : openDialogRoutes()) {
        if (route->card() && route->card()->objectName() == u"resultDialog")
            return route->card();
    }
    return nullptr;
}

// Presses the open result dialog's first button ("Tiếp tục" or "Đóng").
inline bool closeResultDialog()
{
    QWidget *card = openResultDialog();
    if (!card)
        return false;
    auto *button = card->findChild<ContentButton *>();
    if (!button)
        return false;
    click(button);
    return true;
}

inline QString resultMessage()
{
    QWidget *card = openResultDialog();
    auto *label = card ? card->findChild<QLabel *>(QStringLiteral("resultMessage")) : nullptr;
    return label ? label->text() : QString();
}

template<class T = QWidget>
T *visibleChild(QWidget *root, const QString &name)
{
    for (T *found : root->findChildren<T *>(name)) {
        if (found->isVisible())
            return found;
    }
    return nullptr;
}

inline QString labelText(QWidget *root, const QString &name)
{
    auto *label = visibleChild<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

}  // namespace quoven::test
