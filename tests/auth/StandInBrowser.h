#pragma once

#include "core/platform/UrlLauncher.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <functional>

namespace quoven::test {

// What a browser got for one address.
struct BrowserPage
{
    int status = 0;  // 0: no answer
    QByteArray body;
    QUrl finalUrl;
};

// One network manager for the tests' own browsing, kept for the process
// (a manager that dies under a pending reply is what crashes).
inline QNetworkAccessManager &testBrowserNetwork()
{
    static auto *network = new QNetworkAccessManager;
    return *network;
}

// Starts a GET that follows redirects; `done` gets the last page.
inline void browseTo(const QUrl &url, std::function<void(BrowserPage)> done)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = testBrowserNetwork().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        BrowserPage page;
        page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        page.body = reply->readAll();
        page.finalUrl = reply->url();
        reply->deleteLater();
        done(page);
    });
}

// Waits (real time, the loop running) for one page.
inline BrowserPage fetchPage(const QUrl &url)
{
    BrowserPage result;
    bool done = false;
    browseTo(url, [&](BrowserPage page) {
        result = std::move(page);
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("no answer from %s", qPrintable(url.toString()));
    return result;
}

// The system browser of the tests: it opens the address itself over
// loopback, like a person would, on the next turn of the loop. On the
// stand-in's account page it clicks the account (or "deny"); the redirect
// then lands on the app's listener.
class StandInBrowser final : public UrlLauncher
{
public:
    enum class Action { chooseAccount, deny, stayOnPage };

    QCoro::Task<bool> openUrl(const QUrl &address) override
    {
        const QUrl url = address;
        opened.append(url);
        if (!browserAnswers)
            co_return false;
        if (beforeVisit)
            beforeVisit(url);
        const Action act = action;
        QMetaObject::invokeMethod(
            &testBrowserNetwork(), [this, url, act] { visit(url, act); }, Qt::QueuedConnection);
        co_return true;
    }

    bool browserAnswers = true;
    Action action = Action::chooseAccount;
    std::function<void(const QUrl &)> beforeVisit;
    QList<QUrl> opened;
    QList<BrowserPage> pages;  // the account page, then where the click led

    bool waitForPages(int count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this, count] { return pages.size() >= count; }, timeoutMs);
    }

private:
    void visit(const QUrl &url, Action act)
    {
        browseTo(url, [this, url, act](BrowserPage page) {
            pages.append(page);
            if (act == Action::stayOnPage)
                return;
            const QString id = act == Action::deny ? QStringLiteral("tu-choi") : QStringLiteral("chon-tai-khoan");
            const QRegularExpression link(QStringLiteral("id=\"%1\" href=\"([^\"]+)\"").arg(id));
            const QRegularExpressionMatch match = link.match(QString::fromUtf8(page.body));
            if (!match.hasMatch())
                return;
            const QString href = match.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            browseTo(url.resolved(QUrl(href)), [this](BrowserPage next) { pages.append(next); });
        });
    }
};

}  // namespace quoven::test
