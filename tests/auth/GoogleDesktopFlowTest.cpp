#include "auth/AuthRepository.h"
#include "auth/GoogleDesktopFlow.h"
#include "auth/GoogleDesktopPkce.h"
#include "auth/QtLoopbackListener.h"
#include "auth/StandInBrowser.h"
#include "core/errors/SignInFailures.h"
#include "core/net/NetTestKit.h"
#include "support/TestRegistry.h"
#include "support/standin/SampleAuthArea.h"
#include "support/standin/SampleStore.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>

using namespace quoven;
using namespace quoven::test;
using standin::Reply;
using standin::SampleStore;

namespace {

const QString googleTestOwnerPassword = QStringLiteral("demo-owner-1");

// The reason a run was abandoned, or none when it ended otherwise.
std::optional<LyDoHuyGoogleDesktop> abandonReasonOf(const std::exception_ptr &error)
{
    // An exception_ptr can only be examined by throwing it again. A null pointer throws nothing,
    // and other types end in the catch-all, so both give no reason.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const GoogleDesktopHuy &abandoned) {
        return abandoned.reason();
    } catch (...) {
    }
    return std::nullopt;
}

// The counterpart for GoogleDesktopLoi, a run that failed and was not abandoned. An error belongs
// to at most one of the two helpers, so a test can tell which kind it got.
std::optional<QString> failureTextOf(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const GoogleDesktopLoi &failed) {
        return failed.message();
    } catch (...) {
    }
    return std::nullopt;
}

QUrlQuery queryOf(const QUrl &url)
{
    // The query is taken in encoded form so that each value is decoded just once, when it is read.
    // Decoding here could turn an escaped "&" or "=" inside a value into a separator.
    return QUrlQuery(url.query(QUrl::FullyEncoded));
}

}  // namespace

// The browser sign-in end to end over loopback: the app's listener, the
// stand-in's own account page and its code exchange, with a test browser
// that visits the address the app opens.
class GoogleDesktopFlowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    // A plain member, because setup() hands out its address as the launcher and it has to stay
    // valid for the whole run.
    StandInBrowser browser;

    GoogleDesktopSignInSetup setup()
    {
        GoogleDesktopSignInSetup s;
        s.clientId = standin::sampleGoogleDesktopClientId();
        s.repository = f->container->read(authRepositoryProvider);
        s.launcher = &browser;
        s.authorizationEndpoint = f->server.url(QStringLiteral("/o/oauth2/v2/auth"));
        return s;
    }
    // The listener's redirect address as the app put it in the browser's URL.
    QUrl redirectOf(const QUrl &opened)
    {
        // The address holds the port that the listener got for this run, so it can only be learned
        // from the URL that was opened.
        return QUrl(queryOf(opened).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        store = std::make_unique<SampleStore>(f->server, googleTestOwnerPassword);
        store->installAll();
        // One test object serves all the tests, so the browser is replaced to drop the hooks, the
        // action and the recorded pages of the test before.
        browser = StandInBrowser();
    }
    void cleanup()
    {
        // The store was built on the fixture's server, so it has to go first.
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void verifierAndStateShapes()
    {
        // The two shapes differ: a verifier has 64 characters and may hold "." and "~", while a
        // state has 32 and is plain base64url.
        const QRegularExpression verifierShape(QStringLiteral("^[A-Za-z0-9._~-]{64}$"));
        const QRegularExpression stateShape(QStringLiteral("^[A-Za-z0-9_-]{32}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString verifier = makeCodeVerifier();
            QVERIFY2(verifierShape.match(verifier).hasMatch(), qPrintable(verifier));
            const QString state = makeOAuthState();
            QVERIFY2(stateShape.match(state).hasMatch(), qPrintable(state));
            QVERIFY(!state.contains(u'='));
            // 24 bytes make exactly 32 base64 characters (24 / 3 * 4), which is why the state
            // needs no "=" padding.
            QCOMPARE(QByteArray::fromBase64(state.toLatin1(), QByteArray::Base64UrlEncoding).size(), 24);
            seen.insert(verifier);
        }
        // A set drops duplicates, so a count of 200 means that no verifier came twice.
        QCOMPARE(seen.size(), 200);
    }

    // The example pair of the PKCE standard.
    void challengeOfAKnownVerifier()
    {
        // The challenge is the SHA-256 of the verifier in base64url without padding: 32 bytes give
        // 43 characters. A fixed pair catches an error that a test comparing the function with
        // itself would miss.
        QCOMPARE(codeChallengeFor(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void authorizationQueryOrderAndEncoding()
    {
        GoogleAuthorizationRequest request;
        // The client id holds a plus and a space on purpose. They must become %2B and %20, since a
        // bare "+" in a query can be read as a space.
        request.clientId = QStringLiteral("id+with space");
        request.redirectUri = QStringLiteral("http://127.0.0.1:51234/");
        request.codeChallenge = QStringLiteral("abc_-");
        request.state = QStringLiteral("st-1");
        const QUrl url = googleAuthorizationUrl(QUrl(QStringLiteral("https://accounts.example/o/oauth2/v2/auth")), request);
        // The whole text is compared, so the order of the parameters and the unescaped "_" and "-"
        // of the challenge are fixed as well.
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://accounts.example/o/oauth2/v2/auth?client_id=id%2Bwith%20space"
                                "&redirect_uri=http%3A%2F%2F127.0.0.1%3A51234%2F&response_type=code"
                                "&scope=openid%20email%20profile&code_challenge=abc_-&code_challenge_method=S256"
                                "&state=st-1&prompt=select_account"));
    }

    // A request counts only when it asks for "/" with the right state. Anything else gets a 404
    // and leaves the result open, so a stray request cannot end a sign-in.
    void listenerAnswers_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("settles");
        QTest::newRow("page icon") << QStringLiteral("/favicon.ico") << 404 << false;
        QTest::newRow("no state") << QStringLiteral("/?code=c-1") << 404 << false;
        QTest::newRow("wrong state") << QStringLiteral("/?code=c-1&state=other") << 404 << false;
        QTest::newRow("right state, other path") << QStringLiteral("/cb?code=c-1&state=s-1") << 404 << false;
        QTest::newRow("right state and code") << QStringLiteral("/?code=c-1&state=s-1") << 200 << true;
        // The right state without a code still settles the result, as a failure that shows up when
        // it is taken. The browser gets the normal page all the same.
        QTest::newRow("right state, no code") << QStringLiteral("/?state=s-1") << 200 << true;
    }
    void listenerAnswers()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(int, status);
        QFETCH(bool, settles);
        QtLoopbackListener listener;
        // The listener opens a real port on the loopback address, and the URL below is built from
        // the port it reports.
        QVERIFY(listener.listen());
        GoogleCodeResult result;
        listener.setHandler([&result](const LoopbackRequest &request) {
            return handleLoopbackRequest(request, QStringLiteral("s-1"), &result);
        });
        const BrowserPage page =
            fetchPage(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(listener.port()).arg(pathAndQuery)));
        QCOMPARE(page.status, status);
        QCOMPARE(result.isSettled(), settles);
        if (status == 200) {
            QVERIFY(page.body.startsWith("<!doctype html>"));
            QVERIFY(page.body.contains("<meta charset=\"utf-8\">"));
            QVERIFY(page.body.contains("<title>Quoven</title>"));
            QVERIFY(page.body.contains(QStringLiteral("Xong — quay lại Quoven").toUtf8()));
            QVERIFY(page.body.contains(QStringLiteral("Done — you can return to Quoven.").toUtf8()));
        } else {
            // A refused request gets no text at all, so nothing tells the caller why.
            QVERIFY(page.body.isEmpty());
        }
    }

    // The first answer wins; a second redirect with the right state only
    // gets the page.
    void redirectOutcomes_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("failure");  // GoogleDesktopLoi text
        QTest::addColumn<bool>("refused");
        // The code arrives escaped and has to be handed on decoded: 4%2Fabc becomes 4/abc.
        QTest::newRow("code") << QStringLiteral("code=4%2Fabc") << QStringLiteral("4/abc") << QString() << false;
        QTest::newRow("neither") << QString() << QString() << QStringLiteral("missing_code") << false;
        // access_denied is the one error here that counts as the user's refusal. Others, such as
        // server_error, become failures that carry the error's own text.
        QTest::newRow("refused") << QStringLiteral("error=access_denied") << QString() << QString() << true;
        QTest::newRow("other error") << QStringLiteral("error=server_error") << QString() << QStringLiteral("server_error") << false;
    }
    void redirectOutcomes()
    {
        QFETCH(QString, query);
        QFETCH(QString, code);
        QFETCH(QString, failure);
        QFETCH(bool, refused);
        GoogleCodeResult result;
        LoopbackRequest request;
        request.method = QStringLiteral("GET");
        request.path = QStringLiteral("/");
        // The state is added to every row's query. For the empty row the result is "&state=s-1", a
        // redirect with neither a code nor an error.
        request.query = QUrlQuery(query + QStringLiteral("&state=s-1"));
        QCOMPARE(handleLoopbackRequest(request, QStringLiteral("s-1"), &result).status, 200);
        // A second, valid redirect with another code. It gets the page too, but "later" must not
        // replace what the first one settled.
        request.query = QUrlQuery(QStringLiteral("code=later&state=s-1"));
        QCOMPARE(handleLoopbackRequest(request, QStringLiteral("s-1"), &result).status, 200);
        QVERIFY(result.isSettled());
        std::exception_ptr error;
        QString taken;
        try {
            // take() returns the code or throws what the redirect stood for, so the outcome is
            // caught here and sorted by the helpers.
            taken = result.take();
        } catch (...) {
            error = std::current_exception();
        }
        QCOMPARE(taken, code);
        QCOMPARE(failureTextOf(error).value_or(QString()), failure);
        // An empty optional is not equal to any reason, so the comparison is false both for a code
        // and for an ordinary failure.
        QCOMPARE(abandonReasonOf(error) == LyDoHuyGoogleDesktop::tuChoi, refused);
    }

    // The whole road: the browser opens the stand-in's page, the click
    // lands on the listener, the stand-in redeems the code for the same
    // redirect address and verifier, and the id token signs in.
    void wholeRoadOverLoopback()
    {
        BrowserPage favicon;
        // Runs before the browser visits the page and asks the listener for an icon, as browsers
        // do by themselves. The 404 must not use up the listener, because the real redirect still
        // has to come.
        browser.beforeVisit = [&favicon, this](const QUrl &url) {
            favicon = fetchPage(redirectOf(url).resolved(QUrl(QStringLiteral("/favicon.ico"))));
        };
        Pending<QString> run(runGoogleDesktopSignIn(setup(), std::make_shared<GoogleDesktopCancel>()));
        QVERIFY(run.waitDone());
        QVERIFY2(!run.error(), qPrintable(run.describeError()));
        QVERIFY(!run.value().isEmpty());
        QCOMPARE(favicon.status, 404);

        QCOMPARE(browser.opened.size(), 1);
        const QUrl opened = browser.opened.first();
        QCOMPARE(opened.path(), QStringLiteral("/o/oauth2/v2/auth"));
        const QUrl redirect = redirectOf(opened);
        QCOMPARE(redirect.host(), QStringLiteral("127.0.0.1"));
        QVERIFY(redirect.port() > 0);
        QCOMPARE(redirect.path(), QStringLiteral("/"));
        // The first page is the account page, the second the listener's answer to the redirect, so
        // index 1 is what the user sees at the end.
        QVERIFY(browser.waitForPages(2));
        QCOMPARE(browser.pages.at(1).status, 200);
        QVERIFY(browser.pages.at(1).body.contains("Done — you can return to Quoven."));

        const QList<standin::RecordedRequest> exchanges =
            f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/google/desktop/token"));
        QCOMPARE(exchanges.size(), 1);
        const QJsonObject body = exchanges.first().jsonObject();
        // QJsonObject keeps its keys sorted, so the list has a fixed order, and the comparison
        // also shows that nothing else is sent.
        QCOMPARE(QStringList(body.keys()), (QStringList{"code", "code_verifier", "redirect_uri"}));
        // The exchange has to repeat the redirect address exactly as it was in the browser's URL,
        // down to the final slash.
        QCOMPARE(body.value(QStringLiteral("redirect_uri")).toString(), redirect.toString());
        QVERIFY(body.value(QStringLiteral("redirect_uri")).toString().endsWith(u'/'));
        const QString verifier = body.value(QStringLiteral("code_verifier")).toString();
        // Hashing the verifier from the exchange has to give the challenge that was sent at the
        // start, which ties both requests to the same run.
        QCOMPARE(codeChallengeFor(verifier),
                 queryOf(opened).queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded));

        // The listener is gone with the run.
        QCOMPARE(fetchPage(redirect).status, 0);

        // The id token is one the stand-in's sign-in takes.
        const LoginReply reply = settle(f->container->read(authRepositoryProvider)->googleLoginRequest(run.value()));
        QCOMPARE(reply.user.email, SampleStore::ownerEmail());
    }

    // Three ways to give up, each with a reason of its own. None of them may reach the code
    // exchange.
    void abandonedRuns_data()
    {
        QTest::addColumn<int>("how");  // 0 cancel, 1 time limit, 2 deny
        QTest::addColumn<LyDoHuyGoogleDesktop>("reason");
        QTest::newRow("waiting dialog closed") << 0 << LyDoHuyGoogleDesktop::nguoiDungHuy;
        QTest::newRow("no answer in 180 s") << 1 << LyDoHuyGoogleDesktop::hetHan;
        QTest::newRow("refused on the page") << 2 << LyDoHuyGoogleDesktop::tuChoi;
    }
    void abandonedRuns()
    {
        QFETCH(int, how);
        QFETCH(LyDoHuyGoogleDesktop, reason);
        // Only the third case answers the page. In the other two the browser stays on it, so no
        // redirect can arrive before the cancel or the time limit.
        browser.action = how == 2 ? StandInBrowser::Action::deny : StandInBrowser::Action::stayOnPage;
        auto cancel = std::make_shared<GoogleDesktopCancel>();
        Pending<QString> run(runGoogleDesktopSignIn(setup(), cancel));
        // Waits for the account page first, so that the run is in its waiting phase and the
        // redirect address is known.
        QVERIFY(browser.waitForPages(1));
        const QUrl redirect = redirectOf(browser.opened.first());
        if (how == 0) {
            cancel->cancel();
        } else if (how == 1) {
            // Goes to one second before the limit, where the run must still be waiting, then takes
            // the last second: 179 + 1 = 180.
            f->clock.advance(std::chrono::seconds(179));
            // Lets work posted by the clock run. Otherwise a limit that struck too early might not
            // have reached the run when isDone() is asked.
            runPostedWork();
            QVERIFY(!run.isDone());
            f->clock.advance(std::chrono::seconds(1));
        }
        QVERIFY(run.waitDone());
        QCOMPARE(abandonReasonOf(run.error()), std::optional(reason));
        QVERIFY(f->server.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/google/desktop/token")).isEmpty());
        // Status 0 means that no answer came at all, so the listener has been closed.
        QCOMPARE(fetchPage(redirect).status, 0);
    }

    // A refused or failed redirect ends the run in the same turn of the loop
    // that answered it; the browser still gets the whole page.
    void failedRedirectsStillGetThePage_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("refused") << QStringLiteral("error=access_denied");
        QTest::newRow("other error") << QStringLiteral("error=server_error");
        QTest::newRow("no code") << QString();
    }
    void failedRedirectsStillGetThePage()
    {
        QFETCH(QString, query);
        // The browser stays on the account page, so the redirect fetched by the test below is the
        // only one the listener gets.
        browser.action = StandInBrowser::Action::stayOnPage;
        Pending<QString> run(runGoogleDesktopSignIn(setup(), std::make_shared<GoogleDesktopCancel>()));
        QVERIFY(browser.waitForPages(1));
        const QUrl opened = browser.opened.first();
        QUrl redirect = redirectOf(opened);
        QUrlQuery redirectQuery(query);
        // The state is made anew for each run, so it is copied from the opened URL. Without it the
        // listener would answer 404 and the run would go on waiting.
        redirectQuery.addQueryItem(QStringLiteral("state"),
                                   queryOf(opened).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        redirect.setQuery(redirectQuery);
        const BrowserPage page = fetchPage(redirect);
        QVERIFY(run.waitDone());
        QVERIFY(run.error());
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("Done — you can return to Quoven."));
        // The closing tag shows that the page came through to its end and was not cut off when the
        // listener closed.
        QVERIFY(page.body.endsWith("</html>"));
        QCOMPARE(fetchPage(redirectOf(opened)).status, 0);
    }

    void cancelledBeforeTheBrowserReturns()
    {
        auto cancel = std::make_shared<GoogleDesktopCancel>();
        browser.action = StandInBrowser::Action::stayOnPage;
        // Cancels from inside the browser's visit, before a page has been fetched. The lambda
        // holds its own shared pointer, so the cancel object lives as long as the hook does.
        browser.beforeVisit = [cancel](const QUrl &) { cancel->cancel(); };
        Pending<QString> run(runGoogleDesktopSignIn(setup(), cancel));
        QVERIFY(run.waitDone());
        QCOMPARE(abandonReasonOf(run.error()), std::optional(LyDoHuyGoogleDesktop::nguoiDungHuy));
    }

    void browserDoesNotOpen()
    {
        // The launcher reports that no browser opened. The run has to end with the text "browser"
        // and not sit out its time limit.
        browser.browserAnswers = false;
        Pending<QString> run(runGoogleDesktopSignIn(setup(), std::make_shared<GoogleDesktopCancel>()));
        QVERIFY(run.waitDone());
        QCOMPARE(failureTextOf(run.error()), std::optional(QStringLiteral("browser")));
        // The address is recorded even though the browser did not open, so the test can still
        // check that the listener is gone.
        QCOMPARE(fetchPage(redirectOf(browser.opened.first())).status, 0);
    }

    void exchangeReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");  // GoogleDesktopLoi text; empty: the API error passes on
        // A 200 is not enough: a missing and an empty id token both end in missing_id_token.
        QTest::newRow("no id token") << 200 << QByteArray(R"({"ok":true})") << QStringLiteral("missing_id_token");
        QTest::newRow("empty id token") << 200 << QByteArray(R"({"id_token":""})") << QStringLiteral("missing_id_token");
        QTest::newRow("refused code") << 400 << QByteArray(R"({"error":{"code":"GOOGLE_CODE_INVALID"}})") << QString();
    }
    void exchangeReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        f->server.on(QStringLiteral("POST"), QStringLiteral("/auth/google/desktop/token"),
                     Reply::raw(json, QByteArrayLiteral("application/json"), status));
        Pending<QString> run(runGoogleDesktopSignIn(setup(), std::make_shared<GoogleDesktopCancel>()));
        QVERIFY(run.waitDone());
        if (failure.isEmpty()) {
            // An error status from the server comes out as the API failure with its status, not
            // wrapped in the flow's own failure type.
            QCOMPARE(run.failure().status, status);
        } else {
            QCOMPARE(failureTextOf(run.error()), std::optional(failure));
        }
        QCOMPARE(fetchPage(redirectOf(browser.opened.first())).status, 0);
    }

    // Separates "not offered" from "could not be asked". A server without the setup, an empty id
    // and an id that is no text all give no value without an error, while another API error is
    // passed on.
    void availability_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("fails");
        QTest::newRow("offered") << 200 << QByteArray(R"({"client_id":"abc"})") << true << false;
        QTest::newRow("not configured") << 503 << QByteArray(R"({"error":{"code":"GOOGLE_NOT_CONFIGURED"}})") << false << false;
        QTest::newRow("empty client id") << 200 << QByteArray(R"({"client_id":""})") << false << false;
        QTest::newRow("not text") << 200 << QByteArray(R"({"client_id":7})") << false << false;
        QTest::newRow("other API error") << 404 << QByteArray(R"({"error":{"code":"NOT_FOUND"}})") << false << true;
    }
    void availability()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, json);
        QFETCH(bool, offered);
        QFETCH(bool, fails);
        f->server.on(QStringLiteral("GET"), QStringLiteral("/auth/google/desktop"),
                     Reply::raw(json, QByteArrayLiteral("application/json"), status));
        // The check is started but not awaited, because its waits between tries need the loop
        // below to move the clock, by at most 20 steps of 5 seconds.
        Pending<std::optional<QString>> check(f->container->read(authRepositoryProvider)->fetchGoogleDesktopClientId());
        // A 5xx is retried like any GET first; the waits run on the clock.
        // Each answer arrives in real time; only the waits between tries
        // are moved on.
        for (int i = 0; i < 20 && !check.waitDone(300); ++i)
            f->clock.advance(std::chrono::seconds(5));
        QVERIFY(check.waitDone());
        QVERIFY2(bool(check.error()) == fails, qPrintable(check.describeError()));
        // A failed check has no value to read, so the offer is compared only when success was
        // expected.
        if (!fails)
            QCOMPARE(check.value().has_value(), offered);
    }
};

QUOVEN_TEST(GoogleDesktopFlowTest)
#include "GoogleDesktopFlowTest.moc"
