// quoven_standin: serves the stand-in API with the sample store on
// 127.0.0.1, so the app (a non-release build pointed at
// http://127.0.0.1:<port>) can sign in and look around.

#include "QuitOnSignal.h"

#include "standin/SampleInventoryArea.h"
#include "standin/SampleLiveArea.h"
#include "standin/SampleDeskArea.h"
#include "standin/SampleOfflineOrdersArea.h"
#include "standin/SampleOrdersArea.h"
#include "standin/SamplePaymentGatewayArea.h"
#include "standin/SampleSignUpArea.h"
#include "standin/SampleSupportChatArea.h"
#include "standin/SampleSignatureArea.h"
#include "standin/SampleStore.h"
#include "standin/SampleStoreDeletionArea.h"
#include "standin/StandInServer.h"
#include "standin/FailNextSwitch.h"
#include "standin/SampleZnsArea.h"
#include "standin/SampleEmployeesArea.h"
#include "standin/SampleTasks.h"
#include "standin/SampleInvitesArea.h"
#include "standin/SampleClaimsArea.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <cstdio>

using quoven::standin::QuitOnSignal;
using quoven::standin::RecordedRequest;
using quoven::standin::Reply;
using quoven::standin::SampleStore;
using quoven::standin::StandInServer;

// Runs in a fixed order: read and check the options, find the owner's password, set up the store,
// open the API port, register the demo switches on a second server, open that port, apply the
// switches that change a running store, then enter the event loop. Exit code 2 means bad options
// or settings, 1 a port that would not open, and otherwise the code comes from the event loop.
int main(int argc, char **argv)
{
    // Has to exist before parser.process(), applicationDirPath() and the socket notifier in
    // QuitOnSignal, which all rely on the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quoven_standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the Quoven API with a demo store."));
    parser.addHelpOption();
    // The default is text, as QCommandLineParser keeps values; it goes through the same toUInt()
    // check below as a port typed by the user.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8787)."),
                                        QStringLiteral("N"), QStringLiteral("8787"));
    // Has no default on purpose of the lookup below: an empty value is what sends the program to
    // the settings file.
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("Password of the demo owner (overrides the settings)."),
                                            QStringLiteral("P"));
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"), QStringLiteral("Settings file (default: standin.ini next to the program)."),
        QStringLiteral("FILE"));
    // The default path isn't given to the parser, since it depends on the program's folder; it is
    // worked out after parsing, when isSet() says the option was left out.
    const QCommandLineOption sessionsOption(
        QStringLiteral("sessions"),
        QStringLiteral("File that keeps the issued sessions across restarts (default: standin-sessions.json next "
                       "to the program; \"none\" keeps them for this run only). A file that does not read is "
                       "kept beside it as FILE.unreadable-<UTC time> and the run starts without sessions."),
        QStringLiteral("FILE"));
    const QCommandLineOption mustChangeOption(
        QStringLiteral("must-change-password"),
        QStringLiteral("The demo owner must choose a new password after signing in."));
    const QCommandLineOption termsRequiredOption(
        QStringLiteral("terms-required"),
        QStringLiteral("The demo owner must agree to the current terms after signing in."));
    const QCommandLineOption keyStorageOffOption(
        QStringLiteral("payment-key-storage-off"),
        QStringLiteral("The server's secure storage of payment gateway keys is off: no store can enter keys."));
    const QCommandLineOption noWebhookAddressOption(
        QStringLiteral("no-webhook-address"),
        QStringLiteral("The server has no public address for payment gateway webhooks."));
    const QCommandLineOption unreachableOption(
        QStringLiteral("unreachable"),
        QStringLiteral("Start with the store unreachable (connections refused), to watch counter orders queue "
                       "on the device; make it reachable again through the control port."));
    const QCommandLineOption controlPortOption(
        QStringLiteral("control-port"),
        QStringLiteral("Port on 127.0.0.1 of the demo switches (default 8788, 0 for none): POST /control/unreachable, "
                       "POST /control/reachable, POST /control/offline-orders/{normal|busy|down}, "
                       "POST /control/lose-next-order-answer, POST /control/drop-next-adjust-answer, POST /control/desk-toast "
                       "(a desk frame to every signed-in PC: the JSON body, or a sample new order), "
                       "POST /control/new-order, POST /control/order-status, POST /control/staff-call[?table=ID], "
                       "POST /control/store-event/{TYPE}, POST /control/support-reply[?text=…], POST /control/support-resolve, "
                       "POST /control/support-reopen, POST /control/busy-store/{on|off}, "
                       "POST /control/fail-next {\"path\",\"status\",\"count\"}, POST /control/deletion-methods?methods=…, "
                       "POST /control/zns-topup/{paid|expired|cancelled}, POST /control/zns-topup-open/{on|off}, "
                       "GET /control."),
        QStringLiteral("N"), QStringLiteral("8788"));
    const QCommandLineOption deskToastOption(
        QStringLiteral("demo-desk-toast"),
        QStringLiteral("Send a sample toast over the desk channel one minute after each sign-in of the app."));
    const QCommandLineOption busyOption(
        QStringLiteral("busy-store"),
        QStringLiteral("Simulate a busy store: a new order about every 20 s, order status moves in between and a "
                       "staff call about every two minutes, sent live to the app."));
    const QCommandLineOption signatureDelayOption(
        QStringLiteral("signature-save-delay"),
        QStringLiteral("Answer every save of the signature dishes this many milliseconds late, so that quick "
                       "changes are seen going out one after another."),
        QStringLiteral("MS"));
    // An option counts only once it is added, and that must happen before process(): isSet() and
    // value() on an option the parser doesn't know print a warning and return false or an empty
    // string. The order of the addOption() calls is also the order in which --help lists them.
    parser.addOption(signatureDelayOption);
    const QCommandLineOption deletionMethodsOption(
        QStringLiteral("deletion-methods"),
        QStringLiteral("The verification methods a store deletion offers, comma-separated from password, google, apple, "
                       "email_otp (default password,email_otp); \"none\" offers none. Also POST "
                       "/control/deletion-methods?methods=…"),
        QStringLiteral("LIST"));
    const QCommandLineOption pendingDeletionOption(
        QStringLiteral("store-pending-deletion"),
        QStringLiteral("Start with the demo store scheduled for deletion (asked 3 days ago), so its owner sees the "
                       "frozen store."));
    parser.addOption(deletionMethodsOption);
    parser.addOption(pendingDeletionOption);
    parser.addOption(busyOption);
    const QCommandLineOption znsTopUpClosedOption(
        QStringLiteral("zns-topup-closed"),
        QStringLiteral("Online top-up of the Zalo message wallet is closed for the demo store."));
    parser.addOption(znsTopUpClosedOption);
    parser.addOption(portOption);
    parser.addOption(deskToastOption);
    parser.addOption(passwordOption);
    parser.addOption(mustChangeOption);
    parser.addOption(termsRequiredOption);
    parser.addOption(keyStorageOffOption);
    parser.addOption(noWebhookAddressOption);
    parser.addOption(settingsOption);
    parser.addOption(unreachableOption);
    parser.addOption(controlPortOption);
    parser.addOption(sessionsOption);
    // Ends the process itself for --help, an unknown option or a missing value, so the code below
    // runs only with a command line that parsed. No port is open yet at this point.
    parser.process(app);

    bool portOk = false;
    // toUInt() reports failure for text, an empty value and negative numbers, so "-1" and "abc"
    // both end here with code 2. The upper bound keeps the later cast to quint16 from wrapping:
    // 65536 would otherwise become 0.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "standin: --port needs a number from 0 to 65535\n");
        return 2;
    }
    bool controlPortOk = false;
    const uint controlPort = parser.value(controlPortOption).toUInt(&controlPortOk);
    // The two ports must differ unless the control port is 0, which means no control port. So
    // --port 8788 alone is refused, because the control port still has its default 8788, while
    // --port 8788 --control-port 0 passes, and so does 0 for both.
    if (!controlPortOk || controlPort > 65535 || (controlPort != 0 && controlPort == port)) {
        std::fprintf(stderr, "standin: --control-port needs a number from 0 to 65535, not the API port\n");
        return 2;
    }

    // The command line wins over the settings file. An empty --password counts as not given, so
    // the file is then read all the same.
    QString password = parser.value(passwordOption);
    if (password.isEmpty()) {
        const QString settingsPath = parser.isSet(settingsOption)
            ? parser.value(settingsOption)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("standin.ini"));
        // QSettings doesn't fail on a missing file, it just returns empty values. Checking first
        // lets the message tell a wrong path from a file that lacks the password.
        if (!QFileInfo::exists(settingsPath)) {
            std::fprintf(stderr, "standin: settings file %s not found; give --password or --settings\n",
                         qPrintable(QDir::toNativeSeparators(settingsPath)));
            return 2;
        }
        const QSettings settings(settingsPath, QSettings::IniFormat);
        // In an INI file the part before the slash is the section, so this reads the line
        // password=... under [owner]. An empty value is refused like a missing one: the store is
        // never made with an empty password.
        password = settings.value(QStringLiteral("owner/password")).toString();
        if (password.isEmpty()) {
            std::fprintf(stderr, "standin: %s has no [owner] password\n",
                         qPrintable(QDir::toNativeSeparators(settingsPath)));
            return 2;
        }
    }

    // The order of these objects matters at the end of main: locals are destroyed in reverse, so
    // the store goes before the server it was given, and the control server, whose handlers hold
    // references to both, goes before either.
    StandInServer server;
    SampleStore store(server, password);
    store.installAll();
    // A real server keeps its sessions over a restart; so does the demo's,
    // so that quitting and starting scripts/demo again comes back signed in.
    const QString sessionsPath = parser.isSet(sessionsOption)
        ? parser.value(sessionsOption)
        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("standin-sessions.json"));
    // Compared exactly: "None" or " none" would be taken as a file name. A file really called none
    // can still be given as ./none.
    if (sessionsPath != u"none")
        store.keepSessionsIn(sessionsPath);
    // The result of account() is used without a check, here and for the terms below, so
    // ownerEmail() must name an account the store already holds by now. Keep these lines after the
    // store's set-up.
    if (parser.isSet(mustChangeOption))
        store.account(SampleStore::ownerEmail())->mustChangePassword = true;
    if (parser.isSet(termsRequiredOption))
        store.account(SampleStore::ownerEmail())->termsRequired = true;
    // toInt() gives 0 for text that isn't a number, so --signature-save-delay abc passes a delay
    // of 0 rather than ending the program.
    if (parser.isSet(signatureDelayOption))
        quoven::standin::setSampleSignatureSaveDelay(store, parser.value(signatureDelayOption).toInt());
    // This call and the next run on each start, because whether the flag is given is itself the
    // value: without the flag they pass false. The guarded options around them leave the store's
    // own defaults alone when absent.
    quoven::standin::setSamplePaymentKeyStorageOff(store, parser.isSet(keyStorageOffOption));
    quoven::standin::setSamplePaymentWebhookBaseMissing(store, parser.isSet(noWebhookAddressOption));
    // Shared by the --deletion-methods option and its control route, so both read a list the same
    // way. "password,,google" gives password and google, since empty parts are dropped; "none" and
    // an empty text both give an empty list, which offers no method.
    const auto deletionMethodsOf = [](const QString &list) {
        return list.trimmed() == u"none" ? QStringList{} : list.split(u',', Qt::SkipEmptyParts);
    };
    if (parser.isSet(deletionMethodsOption))
        quoven::standin::setSampleDeletionMethods(store, deletionMethodsOf(parser.value(deletionMethodsOption)));
    // The 3 is the number of days since the deletion was asked for, as the option's help text
    // promises; change both together.
    if (parser.isSet(pendingDeletionOption))
        quoven::standin::setSampleStorePendingDeletion(store, SampleStore::storeId(), 3);

    // The port is opened even with --unreachable and closed again further down. That way a port
    // that can't be had ends the run at once with code 1, and resumeListening(), which takes no
    // port, has an earlier listen() to go back to.
    if (!server.listen(quint16(port))) {
        std::fprintf(stderr, "standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // The demo switches live on their own port, so they still answer while
    // the store's port refuses every connection.
    StandInServer control;
    // The desk-toast handler below takes its frame from request.json, not from raw bytes.
    control.readBodiesAsJson(true);
    // Builds the answer afresh on each call, so a handler that changes something and then calls it
    // reports the state after the change. Handlers hold copies of this lambda, but the copies
    // still refer to the one server and store in main.
    const auto controlState = [&server, &store] {
        return QJsonObject{{QStringLiteral("reachable"), server.isListening()},
                           {QStringLiteral("offline_orders"), quoven::standin::offlineOrdersAnswer(store)},
                           {QStringLiteral("busy_store"), quoven::standin::isSampleStoreBusy(store)}};
    };
    // An empty object from addSampleLiveOrder() means that no order was made, and becomes a 409;
    // otherwise the new order is returned as the reply. The staff-call and support-reply routes
    // read an empty result the same way.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/new-order"), [&store](const RecordedRequest &) {
        const QJsonObject order = quoven::standin::addSampleLiveOrder(store);
        if (order.isEmpty())
            return Reply::refusal(409, QStringLiteral("NO_SAMPLE_ORDERS"),
                                  {QStringLiteral("Quán mẫu chưa có đơn nào."), QStringLiteral("The sample store has no orders.")});
        return Reply::json(order);
    });
    // Takes no order id: advanceSampleOrder() picks the order itself and returns false when there
    // is none to move, which gives the 409.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/order-status"), [&store](const RecordedRequest &) {
        return quoven::standin::advanceSampleOrder(store) ? Reply::json(QJsonObject{{QStringLiteral("ok"), true}})
                                                          : Reply::refusal(409, QStringLiteral("NO_OPEN_ORDER"),
                                                                           {QStringLiteral("Không có đơn nào đang mở."),
                                                                            QStringLiteral("There is no open order.")});
    });
    // The table comes from the query, as in /control/staff-call?table=ID. An empty result is
    // answered with 404 here, not 409, because the refusal is about the table named.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/staff-call"), [&store](const RecordedRequest &request) {
        const QJsonObject call = quoven::standin::addSampleStaffCall(store, request.queryValue(QStringLiteral("table")));
        if (call.isEmpty())
            return Reply::refusal(404, QStringLiteral("TABLE_NOT_FOUND"),
                                  {QStringLiteral("Không có bàn này."), QStringLiteral("No such table")});
        return Reply::json(call);
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/support-reply"), [&store](const RecordedRequest &request) {
        const QJsonObject reply = quoven::standin::addSampleSupportReply(store, request.queryValue(QStringLiteral("text")));
        if (reply.isEmpty())
            return Reply::refusal(409, QStringLiteral("NO_OPEN_SESSION"),
                                  {QStringLiteral("Không có phiên nào đang mở."), QStringLiteral("There is no open session.")});
        return Reply::json(reply);
    });
    // The mirror of support-reopen: resolving is refused with NO_OPEN_SESSION when there is no
    // open session, reopening with SESSION_OPEN when there already is one. Both are 409, so a
    // script has to tell them apart by the code.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/support-resolve"), [&store](const RecordedRequest &) {
        return quoven::standin::resolveSampleSupportSession(store) ? Reply::json(QJsonObject{{QStringLiteral("ok"), true}})
                                                                   : Reply::refusal(409, QStringLiteral("NO_OPEN_SESSION"),
                                                                                    {QStringLiteral("Không có phiên nào đang mở."),
                                                                                     QStringLiteral("There is no open session.")});
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/support-reopen"), [&store](const RecordedRequest &) {
        return quoven::standin::reopenSampleSupportSession(store) ? Reply::json(QJsonObject{{QStringLiteral("ok"), true}})
                                                                  : Reply::refusal(409, QStringLiteral("SESSION_OPEN"),
                                                                                   {QStringLiteral("Đã có một phiên đang mở."),
                                                                                    QStringLiteral("A session is already open.")});
    });
    // The last part of the path becomes the event's type as written: a POST to
    // /control/store-event/X sends {"type":"X"}. No list of known types is consulted and the
    // request body isn't used, so the event carries no other field. The reply repeats what was
    // sent.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/store-event/{type}"), [&store](const RecordedRequest &request) {
        const QJsonObject event{{QStringLiteral("type"), request.param(QStringLiteral("type"))}};
        quoven::standin::sendStoreEvent(store, event);
        return Reply::json(event);
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/busy-store/{mode}"),
               [&store, controlState](const RecordedRequest &request) {
                   const QString mode = request.param(QStringLiteral("mode"));
                   // Checked here because the setter takes a bool: without this test a misspelt
                   // mode, or "ON" in capitals, would silently switch the busy store off.
                   if (mode != u"on" && mode != u"off")
                       return Reply::refusal(400, QStringLiteral("UNKNOWN_MODE"),
                                             {QStringLiteral("Chế độ không hợp lệ."), QStringLiteral("Unknown mode")});
                   quoven::standin::setSampleStoreBusy(store, mode == u"on");
                   return Reply::json(controlState());
               });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/deletion-methods"),
               [&store, deletionMethodsOf](const RecordedRequest &request) {
                   // Replaces the whole list rather than adding to it. With
                   // ?methods=password,google the reply is
                   // {"deletion_methods":["password","google"]}; with ?methods=none it is an empty
                   // array. Method names aren't checked against the known ones here, so the reply
                   // shows what was asked for.
                   const QStringList methods = deletionMethodsOf(request.queryValue(QStringLiteral("methods")));
                   quoven::standin::setSampleDeletionMethods(store, methods);
                   return Reply::json(QJsonObject{{QStringLiteral("deletion_methods"), QJsonArray::fromStringList(methods)}});
               });
    control.on(QStringLiteral("GET"), QStringLiteral("/control"),
               [controlState](const RecordedRequest &) { return Reply::json(controlState()); });
    // Closes just the API server. The control server is a separate object on its own port, so this
    // reply still gets out and reports reachable as false.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/unreachable"), [&server, controlState](const RecordedRequest &) {
        server.stopListening();
        std::printf("standin: store unreachable\n");
        std::fflush(stdout);
        return Reply::json(controlState());
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/reachable"), [&server, controlState](const RecordedRequest &) {
        // resumeListening() is tried only while the server is not listening, so a second POST in a
        // row changes nothing and answers with the same state. The 500 covers a port that can't be
        // opened again, for instance because another program took it in the meantime.
        if (!server.isListening() && !server.resumeListening())
            return Reply::refusal(500, QStringLiteral("LISTEN_FAILED"),
                                  {QStringLiteral("Máy chủ không mở được cổng."),
                                   QStringLiteral("The server could not listen.")});
        std::printf("standin: store reachable\n");
        std::fflush(stdout);
        return Reply::json(controlState());
    });
    control.on(QStringLiteral("POST"), QStringLiteral("/control/offline-orders/{mode}"),
               [&store, controlState](const RecordedRequest &request) {
                   // Unlike the busy-store route, the mode isn't checked here:
                   // setOfflineOrdersAnswer() decides which names it knows and returns false for
                   // others. A new mode therefore needs no change in this handler, only in the
                   // help text of --control-port.
                   if (!quoven::standin::setOfflineOrdersAnswer(store, request.param(QStringLiteral("mode"))))
                       return Reply::refusal(400, QStringLiteral("UNKNOWN_MODE"),
                                             {QStringLiteral("Chế độ không hợp lệ."), QStringLiteral("Unknown mode")});
                   return Reply::json(controlState());
               });
    // The next counter order is made but its answer is lost: the app times
    // out, offers the cash sale, and the later upload is answered as the
    // order already made.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/lose-next-order-answer"),
               [&store, controlState](const RecordedRequest &) {
                   // Set to 1, not counted up, so posting twice before the next counter order
                   // still loses one answer. The state in the reply has no field for it.
                   if (quoven::standin::SampleOrdersData *orders = quoven::standin::sampleOrdersOf(store))
                       orders->loseCounterAnswers = 1;
                   return Reply::json(controlState());
               });
    // The next stock adjustment moves the stock but its answer is lost: the
    // dialog stays open, and Apply again is answered as the first time
    // without moving the stock twice.
    control.on(QStringLiteral("POST"), QStringLiteral("/control/drop-next-adjust-answer"),
               [&store, controlState](const RecordedRequest &) {
                   quoven::standin::dropNextAdjustAnswers(store);
                   return Reply::json(controlState());
               });
    // This one is given the API server rather than the store, unlike the installers after it,
    // since it acts on requests by path whichever area answers them. All of them add their routes
    // to the control server, so they belong before its listen() call.
    quoven::standin::installFailNextSwitch(control, server);
    quoven::standin::installZnsControlSwitches(control, store);
    quoven::standin::installEmployeeControlSwitches(control, store);
    quoven::standin::installTaskControlSwitches(control, store);
    quoven::standin::installInviteControlSwitches(control, store);
    quoven::standin::installClaimControlSwitches(control, store);
    control.on(QStringLiteral("POST"), QStringLiteral("/control/desk-toast"), [&store](const RecordedRequest &request) {
        // The body replaces the sample frame as a whole; the two aren't merged, so a body must
        // hold each field the app needs. No body, an empty object or a JSON array all fall back to
        // the sample. The reply carries the number of PCs reached, which tells a caller whether
        // one was connected.
        QJsonObject frame = quoven::standin::sampleDeskFrame();
        if (request.json.isObject() && !request.json.toObject().isEmpty())
            frame = request.json.toObject();
        const int sent = quoven::standin::sendDeskFrame(store, frame);
        std::printf("standin: desk frame sent to %d PC(s)\n", sent);
        std::fflush(stdout);
        return Reply::json(QJsonObject{{QStringLiteral("sent"), sent}});
    });
    if (parser.isSet(deskToastOption))
        quoven::standin::setDeskDemoToast(store, true);
    // With port 0 the routes above stay registered, but no port is opened for them. A failure ends
    // the run even though the API port is already open, so a script never goes on with a store it
    // can't control.
    if (controlPort != 0 && !control.listen(quint16(controlPort))) {
        std::fprintf(stderr, "standin: cannot listen on 127.0.0.1:%u for the demo switches\n", controlPort);
        return 1;
    }
    // Comes after the control port is open, so that /control/reachable can be posted as soon as
    // the store starts refusing connections.
    if (parser.isSet(unreachableOption))
        server.stopListening();
    // Switched on once both ports are open, so a start that fails on a port ends before the
    // simulation begins.
    if (parser.isSet(busyOption))
        quoven::standin::setSampleStoreBusy(store, true);
    if (parser.isSet(znsTopUpClosedOption))
        quoven::standin::setZnsTopUpOpen(store, false);

    // Needs a name: a temporary would be destroyed at the end of the statement and put the default
    // signal handling back. Until this line Ctrl+C ends the program at once; from here it makes
    // exec() return, so the destructors run. As the last object declared it is destroyed first,
    // and a second Ctrl+C during the teardown again ends the process directly.
    const QuitOnSignal quitOnSignal;
    std::printf("standin listening on %s%s\n", qPrintable(server.baseUrl()),
                server.isListening() ? "" : " (unreachable until POST /control/reachable)");
    // Left out for port 0, when no control server is listening and there is no address to show.
    if (controlPort != 0)
        std::printf("demo switches on %s/control\n", qPrintable(control.baseUrl()));
    std::printf("demo owner: %s\n", qPrintable(SampleStore::ownerEmail()));
    std::printf("owner of a new store (set-up wizard), same password: %s\n",
                qPrintable(SampleStore::newStoreOwnerEmail()));
    // The app's build setting QUOVEN_GOOGLE_AUTH_ENDPOINT points here (port
    // 8787 unless changed); codes "mailed" by the store appear in this log.
    std::printf("Google sign-in page: %s/o/oauth2/v2/auth\n", qPrintable(server.baseUrl()));
    // Sign-up: the verification code "mailed" to a newcomer is printed in
    // this log; the one referral code the store knows is this.
    std::printf("sample referral code: %s (sign-up link: /register?ref=%s)\n",
                qPrintable(quoven::standin::sampleReferralCode()), qPrintable(quoven::standin::sampleReferralCode()));
    // Output to a pipe or a file is held in a buffer, and exec() doesn't return until the program
    // quits. Without the flush, a script waiting for the "listening" line would not see it; the
    // handlers that print flush for the same reason.
    std::fflush(stdout);
    // QCoreApplication::quit() ends the loop with code 0, so a stop by SIGTERM or SIGINT counts as
    // success for the calling script.
    return app.exec();
}
