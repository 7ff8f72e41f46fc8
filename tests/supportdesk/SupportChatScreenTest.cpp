#include "core/net/NetTestKit.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/SupportChatController.h"
#include "support/SupportChatFormat.h"
#include "support/SupportChatSocket.h"
#include "support/SupportSummaryProvider.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeFileSelector.h"
#include "support/fakes/RecordingWindowManager.h"
#include "support/standin/SampleStore.h"
#include "support/standin/SampleSupportChatArea.h"
#include "support/standin/WebSocketSession.h"
#include "support/ui/SupportChatScreen.h"
#include "support/ui/SupportChatViews.h"
#include "support/ui/SupportMessageList.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/IconTextButton.h"
#include "ui/DialogRoute.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QImage>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

// Sets just the id and the session, which is what the merge rows tell messages apart by.
SupportMessage messageIn(const QString &id, const QString &session)
{
    SupportMessage message;
    message.id = id;
    message.sessionId = session;
    return message;
}

// Ids are given newest first, the order in which the controller keeps its messages.
QList<SupportMessage> messages(const QStringList &ids, const QString &session = QStringLiteral("s1"))
{
    QList<SupportMessage> out;
    for (const QString &id : ids)
        out.append(messageIn(id, session));
    return out;
}

// One message as the server writes it.
QJsonObject messageJson(const QString &id, const QString &session, const QString &body = QStringLiteral("x"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("session_id"), session},
                       {QStringLiteral("side"), QStringLiteral("STORE")},
                       {QStringLiteral("kind"), QStringLiteral("CHAT")},
                       {QStringLiteral("body"), body},
                       {QStringLiteral("image_url"), QString()},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-05T08:00:00Z")}};
}

QStringList idsOf(const QList<SupportMessage> &list)
{
    QStringList ids;
    for (const SupportMessage &m : list)
        ids << m.id;
    return ids;
}

}  // namespace

// The support chat page over the stand-in's sample conversation (an open
// session of 121 messages after two closed ones).
class SupportChatScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // The store is built on the fixture's server and the screen on its container, so both have to
    // go before the fixture; cleanup() keeps that order.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<SupportChatScreen> screen;
    std::unique_ptr<QMainWindow> mainWindow;

    QString base() const { return QStringLiteral("/stores/") + SampleStore::storeId() + QStringLiteral("/support"); }
    // Valid only while a screen exists, so not before open() or a test's own make_unique.
    SupportChatController *controller() const { return screen->controller(); }
    QList<RecordedRequest> posts(const QString &path) const { return f->server.requestsTo(QStringLiteral("POST"), path); }
    QList<RecordedRequest> gets(const QString &path) const { return f->server.requestsTo(QStringLiteral("GET"), path); }

    // The sign-in comes before the screen is built, since the page starts loading for the
    // signed-in store. On return the first page, the summary and both read markers are through, so
    // a test can count requests from a known state.
    void open(QSize size = QSize(900, 700))
    {
        signInSampleOwner(*f, *store);
        screen = std::make_unique<SupportChatScreen>(*f->container, SupportChatScreen::Settings{});
        QVERIFY(showWindow(*screen, size));
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading && controller()->summary(); }));
        QVERIFY(QTest::qWaitFor([this] { return posts(base() + QStringLiteral("/read")).size() == 2; }));
    }
    // Replaces the whole draft instead of adding to it.
    void type(const QString &text) { screen->composer()->textField()->setText(text); }
    // A small picture the fake file picker hands out.
    QString pictureFile(QTemporaryDir &dir)
    {
        const QString file = dir.filePath(QStringLiteral("anh.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(file);
        return file;
    }
    void pressSend() { click(screen->composer()->sendButton()); }
    // Gives null while the selector is missing or hidden, so callers that poll can simply try
    // again.
    FlatComboBox *picker() const
    {
        auto *box = screen->findChild<AppComboBox *>(QStringLiteral("support-session-picker"));
        return box && box->isVisible() ? box->comboBox() : nullptr;
    }
    // The picker's entries as the owner reads them, newest first.
    QStringList pickerTexts() const
    {
        QStringList texts;
        if (FlatComboBox *combo = picker()) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        return texts;
    }
    // Looks at the last socket because a reconnect adds another one to the server's list. Tests
    // wait for this before the staff act, so that the page is listening when the news is sent.
    bool supportSocketOpen() const
    {
        const auto sockets = f->server.webSocketsTo(QStringLiteral("/ws/support/{id}"));
        return !sockets.isEmpty() && sockets.last()->isOpen();
    }
    // The staff close the open session; the owner starts a new one and
    // writes into it.
    void closeAndStartANewSession()
    {
        // The socket has to be open first: it is how the page learns, without a reload, that the
        // staff closed the session.
        QVERIFY(QTest::qWaitFor([this] { return supportSocketOpen(); }));
        QVERIFY(standin::resolveSampleSupportSession(*store));
        QVERIFY(QTest::qWaitFor([this] { return screen->findChild<QWidget *>(QStringLiteral("support-closed-banner")); }));
        click(screen->findChild<QWidget *>(QStringLiteral("support-closed-banner"))
                  ->findChild<QWidget *>(QStringLiteral("support-banner-action")));
        // There is no composer while the closed banner stands, so typing must wait until the
        // button has brought it back.
        QVERIFY(QTest::qWaitFor([this] { return screen->composer() != nullptr; }));
        type(QStringLiteral("Cần hỗ trợ tiếp"));
        pressSend();
        // A single message shows that the new session began empty and that the old session's
        // messages did not come back.
        QVERIFY(QTest::qWaitFor([this] { return controller()->state().messages.size() == 1; }));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        // The fixture's clock starts at the real time; from there it moves when a test advances
        // it.
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
        // Tests that need a staff reply add it themselves with addSampleSupportReply, at a moment
        // they choose.
        standin::setSampleSupportReplyDelay(*store, -1);
    }
    void cleanup()
    {
        // Tears down from the outside in: dialogs, then the windows, then the store that uses the
        // fixture's server, and the fixture last. Resetting the fixture earlier would leave the
        // screen with a dangling container.
        deleteDialogRoutes();
        screen.reset();
        mainWindow.reset();
        store.reset();
        f.reset();
        // Runs what is still queued, so that it does not spill into the next test.
        QCoreApplication::processEvents();
    }

    void opensOnTheNewestPageAndMarksItRead()
    {
        open();
        const QList<RecordedRequest> loads = gets(base() + QStringLiteral("/messages"));
        QCOMPARE(loads.size(), 1);
        // Neither cursor nor session: no query at all.
        QVERIFY(loads.first().query.isEmpty());
        // Checked on the raw path as well, because a bare question mark at the end would still
        // leave the parsed query empty.
        QVERIFY(!loads.first().rawPath.contains(QLatin1Char('?')));
        QStringList kinds;
        for (const RecordedRequest &r : posts(base() + QStringLiteral("/read")))
            kinds << r.queryValue(QStringLiteral("kind"));
        // The two read markers may arrive in either order, so the kinds are sorted before
        // comparing.
        kinds.sort();
        QCOMPARE(kinds, (QStringList{QStringLiteral("CHAT"), QStringLiteral("NOTICE")}));
        SupportMessageModel *model = screen->messageList()->messageModel();
        QCOMPARE(model->messages().size(), 50);
        // 50 messages and one extra row at the top for the button that loads older ones.
        QCOMPARE(model->rowCount(), 51);  // the older row above
        QVERIFY(screen->olderButton()->isVisible());
        // The newest is the lowest bubble; the staff's sit left, the store's right.
        const int newest = model->rowOfNewest();
        // The controller lists the newest message first while the view puts it at the bottom, so
        // the first entry there must match the model's newest row.
        QCOMPARE(model->messageAt(newest)->id, controller()->state().messages.first().id);
        QVERIFY(model->messageAt(newest)->announcement);
        const SupportMessageBubble::Geometry notice = screen->messageList()->geometryOf(newest);
        QVERIFY(!notice.chip.isEmpty());
        // The staff's sit on the left, the store's on the right.
        const int viewWidth = screen->messageList()->viewport()->width();
        QVERIFY(notice.bubble.left() < viewWidth / 2);
        // Walks up from the newest row to the nearest message of the store. Row 0 is left out
        // because it holds the older button, not a message.
        for (int row = newest; row > 0; --row) {
            if (!model->messageAt(row)->fromPlatform) {
                QVERIFY(screen->messageList()->geometryOf(row).bubble.right() > viewWidth / 2);
                // For the store's own messages the time stands to the left of the bubble.
                QVERIFY(screen->messageList()->geometryOf(row).time.right() < screen->messageList()->geometryOf(row).bubble.left());
                break;
            }
        }
        // The read markers cleared the counts the bell reads.
        QVERIFY(QTest::qWaitFor([this] {
            // Zero unread alone is not enough: the summary must also have finished loading, so
            // that the check does not end in the middle of a refresh.
            const AsyncValue<SupportSummary> summary = f->container->read(supportSummaryProvider);
            return summary.value && summary.value->unreadTotal() == 0 && !summary.isLoading;
        }));
        // The socket is pointed at the summary's conversation.
        QVERIFY(QTest::qWaitFor([this] { return !f->server.webSocketsTo(QStringLiteral("/ws/support/{id}")).isEmpty(); }));
        // The last part of the path is the conversation's id, not the store's or the session's.
        QCOMPARE(f->server.lastWebSocket()->path(), QStringLiteral("/ws/support/") + standin::sampleSupportConversationId());
    }

    // A failed full load shows the failure face; its retry loads again.
    // A page header that places the page's actions in its own row (as the
    // settings pages' section strip does) keeps them there: its first tab
    // stays clickable instead of lying under the actions.
    void theHeadersFirstTabIsNotCoveredByTheActions()
    {
        signInSampleOwner(*f, *store);
        int tapped = 0;
        SupportChatScreen::Settings settings;
        // The screen hands its actions over as trailing, and the header takes them into its own
        // layout by giving them a new parent. The tab shares that row, so actions laid over the
        // header would cover it.
        settings.pageHeader = [&tapped](QWidget *trailing, QWidget *parent) -> QWidget * {
            auto *header = new QWidget(parent);
            auto *row = new QHBoxLayout(header);
            row->setContentsMargins(0, 0, 0, 0);
            auto *tab = new SecondaryButton(QStringLiteral("Store information"), [&tapped] { ++tapped; }, header);
            tab->setObjectName(QStringLiteral("first-tab"));
            row->addWidget(tab);
            auto *trailingRow = new QWidget(header);
            auto *inner = new QHBoxLayout(trailingRow);
            inner->setContentsMargins(0, 0, 0, 0);
            // The stretch pushes the actions to the right end of the space left beside the tab.
            inner->addStretch(1);
            trailing->setParent(trailingRow);
            inner->addWidget(trailing);
            row->addWidget(trailingRow, 1);
            return header;
        };
        screen = std::make_unique<SupportChatScreen>(*f->container, std::move(settings));
        QVERIFY(showWindow(*screen, QSize(900, 700)));
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading && controller()->summary(); }));
        auto *tab = screen->findChild<SecondaryButton *>(QStringLiteral("first-tab"));
        QVERIFY(tab);
        QWidget *header = tab->parentWidget();
        // childAt returns the topmost child at that point, so anything lying over the middle of
        // the tab would be returned in its place.
        QCOMPARE(header->childAt(tab->geometry().center()), static_cast<QWidget *>(tab));
        click(tab);
        QTRY_COMPARE(tapped, 1);
    }

    void aFailedLoadRetries()
    {
        // A refusal: GETs that fail with 5xx are retried by the client.
        f->server.failNext(1, Reply::error(404, QStringLiteral("NOT_FOUND")), QStringLiteral("/stores/{s}/support/messages"));
        signInSampleOwner(*f, *store);
        // The screen is built here instead of through open(), which waits for two read markers
        // that a failed load does not send.
        screen = std::make_unique<SupportChatScreen>(*f->container, SupportChatScreen::Settings{});
        QVERIFY(showWindow(*screen, QSize(900, 700)));
        QVERIFY(QTest::qWaitFor([this] { return controller()->state().loadFailed; }, 10000));
        auto *failed = screen->findChild<QWidget *>(QStringLiteral("support-failed"));
        QVERIFY(failed && failed->isVisible());
        // Nothing was shown, so nothing may be marked as read.
        QVERIFY(posts(base() + QStringLiteral("/read")).isEmpty());
        QList<ContentButton *> buttons = failed->findChildren<ContentButton *>();
        QVERIFY(!buttons.isEmpty());
        click(buttons.first());
        // The failure was queued for one request, so the retry gets the normal first page of 50.
        QVERIFY(QTest::qWaitFor([this] { return controller()->state().messages.size() == 50; }, 10000));
        QVERIFY(screen->messageList()->isVisible());
    }

    void olderPagesUntilTheFirstMessage()
    {
        open();
        // Messages are kept newest first, so the last one is the oldest; its id is the cursor the
        // next request must send as "before".
        const QString oldest = controller()->state().messages.last().id;
        click(screen->olderButton());
        QVERIFY(QTest::qWaitFor([this] { return controller()->state().messages.size() == 100; }));
        QCOMPARE(gets(base() + QStringLiteral("/messages")).last().queryValue(QStringLiteral("before")), oldest);
        QVERIFY(screen->olderButton()->isVisible());
        click(screen->olderButton());
        // The 121 messages come as 50, 50 and 21. After the third page there is nothing older to
        // ask for.
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().hasMore; }));
        QCOMPARE(controller()->state().messages.size(), 121);
        QVERIFY(!screen->olderButton()->isVisible());
        // The row count now equals the message count: the extra row for the older button is gone.
        QCOMPARE(screen->messageList()->messageModel()->rowCount(), 121);
    }

    void merge_data()
    {
        QTest::addColumn<QList<SupportMessage>>("fetched");
        QTest::addColumn<QList<SupportMessage>>("shown");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("sessionChanged");
        // "b" is in both lists and must appear once, with the new "c" above it and the older "a"
        // kept below.
        QTest::newRow("new on top") << messages({"c", "b"}) << messages({"b", "a"}) << QString()
                                    << QStringList{"c", "b", "a"} << true << false;
        QTest::newRow("nothing new") << messages({"b", "a"}) << messages({"b", "a"}) << QString()
                                     << QStringList{"b", "a"} << false << false;
        // An empty page is no reason to clear what is shown.
        QTest::newRow("empty fetch") << QList<SupportMessage>{} << messages({"b", "a"}) << QString()
                                     << QStringList{"b", "a"} << false << false;
        // A page of another session replaces the list instead of being joined to it.
        QTest::newRow("another session") << messages({"x"}, QStringLiteral("s2")) << messages({"b", "a"}) << QString()
                                         << QStringList{"x"} << true << true;
        // The third argument names the session the owner has left: its messages, fetched again,
        // must not fill the empty list of the new one.
        QTest::newRow("left session hidden") << messages({"b", "a"}) << QList<SupportMessage>{} << QStringLiteral("s1")
                                             << QStringList{} << false << false;
    }
    void merge()
    {
        QFETCH(QList<SupportMessage>, fetched);
        QFETCH(QList<SupportMessage>, shown);
        QFETCH(QString, hidden);
        QFETCH(QStringList, result);
        QFETCH(bool, changed);
        QFETCH(bool, sessionChanged);
        // The row's empty string stands for "no hidden session" and becomes nullopt here.
        const SupportChatController::Merge merge = SupportChatController::mergeSupportMessages(
            fetched, shown, hidden.isEmpty() ? std::nullopt : std::optional<QString>(hidden));
        QCOMPARE(merge.changed, changed);
        QCOMPARE(merge.sessionChanged, sessionChanged);
        // The resulting list is compared where the merge reports a change; the other rows are
        // judged by their two flags.
        if (changed)
            QCOMPARE(idsOf(merge.messages), result);
    }

    // The send, its echo over the socket and the poll: shown once, and the
    // request id renewed after the success.
    void aSentMessageIsShownOnce()
    {
        open();
        // Read before the send, because a success replaces it; the posted body must carry this old
        // id.
        const QString firstId = controller()->requestId()->current;
        type(QStringLiteral("  Máy in lại lỗi rồi  "));
        QVERIFY(screen->composer()->sendButton()->isEnabled());
        pressSend();
        // The text was typed with spaces around it and must be shown, and sent, without them.
        QVERIFY(QTest::qWaitFor([this] { return controller()->state().messages.first().body == u"Máy in lại lỗi rồi"; }));
        const QJsonObject body = posts(base() + QStringLiteral("/messages")).first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("body")).toString(), QStringLiteral("Máy in lại lỗi rồi"));
        QCOMPARE(body.value(QStringLiteral("image_url")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("client_request_id")).toString(), firstId);
        QVERIFY(controller()->requestId()->current != firstId);
        QCOMPARE(screen->composer()->text(), QString());
        // A poll (the timer's, after the socket's frame) brings it again; still one copy.
        const qsizetype loads = gets(base() + QStringLiteral("/messages")).size();
        // Moves the virtual clock by a minute, which makes the poll timer fire without a real
        // wait.
        f->clock.advance(std::chrono::seconds(60));
        QVERIFY(QTest::qWaitFor([&] { return gets(base() + QStringLiteral("/messages")).size() > loads; }));
        // The request being counted does not mean its answer has been merged, so the copies are
        // counted after the traffic has settled.
        QVERIFY(settleRequests(*f));
        const QString id = controller()->state().messages.first().id;
        int copies = 0;
        for (const SupportMessage &m : controller()->state().messages)
            copies += m.id == id ? 1 : 0;
        QCOMPARE(copies, 1);
    }

    // Enter sends; Shift+Enter is a new line of the same message.
    void enterSendsShiftEnterBreaksTheLine()
    {
        open();
        // Keys go to the inner editor, since the key handling is what is tested here; type() would
        // pass it by.
        QPlainTextEdit *edit = screen->composer()->textField()->plainTextEdit();
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("May in"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(edit, QStringLiteral("lai loi"));
        QCOMPARE(screen->composer()->text(), QStringLiteral("May in\nlai loi"));
        // The line break must not have sent the first half as a message of its own.
        QVERIFY(posts(base() + QStringLiteral("/messages")).isEmpty());
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([this] { return posts(base() + QStringLiteral("/messages")).size() == 1; }));
        QCOMPARE(posts(base() + QStringLiteral("/messages")).first().jsonObject().value(QStringLiteral("body")).toString(),
                 QStringLiteral("May in\nlai loi"));
        QVERIFY(QTest::qWaitFor([this] { return screen->composer()->text().isEmpty(); }));
        // An empty box sends nothing.
        QTest::keyClick(edit, Qt::Key_Enter);
        // A request that should not exist cannot be waited for. A round trip to the server gives a
        // wrong one time to be recorded before the count.
        QVERIFY(roundTrip(*f));
        QCOMPARE(posts(base() + QStringLiteral("/messages")).size(), 1);
    }

    void sendFailuresKeepTheTextAndDecideTheId_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("renewed");
        // The same rule as for runWithRequestId itself: a 409 uses the id up, while a 500 or a
        // lost answer keeps it for the next try.
        QTest::newRow("409") << 409 << true;
        QTest::newRow("500") << 500 << false;
        // Status 0 means no status at all: the server closes the connection without answering.
        QTest::newRow("time-out") << 0 << false;
    }
    void sendFailuresKeepTheTextAndDecideTheId()
    {
        QFETCH(int, status);
        QFETCH(bool, renewed);
        open();
        const QString path = base() + QStringLiteral("/messages");
        // Queued after open(), as the page's first load uses the same path and would take the
        // failure in place of the send.
        f->server.failNext(1, status ? Reply::error(status, QStringLiteral("NO")) : Reply::failure(standin::Fault::closeWithoutAnswer),
                           path);
        const QString before = controller()->requestId()->current;
        type(QStringLiteral("Xin chào"));
        pressSend();
        QVERIFY(QTest::qWaitFor([] { return openDialogShows(QStringLiteral("Không gửi được tin nhắn.")); }, 10000));
        // The dialog is already up at this point, so the decision about the id has been made.
        QCOMPARE(controller()->requestId()->current != before, renewed);
        // The draft survives the failure, and sending is over, so the owner can press the button
        // again.
        QCOMPARE(screen->composer()->text(), QStringLiteral("Xin chào"));
        QVERIFY(!controller()->state().sending);
    }

    void aStaffReplyArrivesOverTheSocket()
    {
        open();
        // The reply below is announced once, so the page has to be connected before it is added.
        QVERIFY(QTest::qWaitFor([this] {
            const auto sockets = f->server.webSocketsTo(QStringLiteral("/ws/support/{id}"));
            return !sockets.isEmpty() && sockets.last()->isOpen();
        }));
        const QJsonObject reply = standin::addSampleSupportReply(*store, QStringLiteral("Em kiểm tra ngay ạ"));
        QVERIFY(QTest::qWaitFor([&] {
            const SupportMessageModel *model = screen->messageList()->messageModel();
            // Before asking for the newest row, the count makes sure there is one.
            return model->rowCount() > 0 && model->messageAt(model->rowOfNewest())->id == reply.value(QStringLiteral("id")).toString();
        }));
        const SupportMessageModel *model = screen->messageList()->messageModel();
        QVERIFY(model->messageAt(model->rowOfNewest())->fromPlatform);
    }

    // The staff close the session: the closed chip and banner; a new session
    // starts empty and the first message opens it.
    void aClosedSessionStartsANewOne()
    {
        open();
        QVERIFY(QTest::qWaitFor([this] { return !f->server.webSocketsTo(QStringLiteral("/ws/support/{id}")).isEmpty()
                                                 && f->server.lastWebSocket()->isOpen(); }));
        QVERIFY(standin::resolveSampleSupportSession(*store));
        QVERIFY(QTest::qWaitFor([this] { return screen->findChild<QWidget *>(QStringLiteral("support-closed-banner")); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("support-closed-chip")));
        // A closed session has no composer at all, not merely a disabled one.
        QVERIFY(!screen->composer());
        click(screen->findChild<QWidget *>(QStringLiteral("support-closed-banner"))
                  ->findChild<QWidget *>(QStringLiteral("support-banner-action")));
        QVERIFY(QTest::qWaitFor([this] { return screen->composer() != nullptr; }));
        QVERIFY(controller()->state().messages.isEmpty());
        // Either state is accepted: the banner may be gone already, or still exist but be hidden.
        QVERIFY(!screen->findChild<SupportResolvedBanner *>() || !screen->findChild<SupportResolvedBanner *>()->isVisible());
        type(QStringLiteral("Cần hỗ trợ tiếp"));
        pressSend();
        QVERIFY(QTest::qWaitFor([this] { return controller()->state().messages.size() == 1; }));
        // The sample store has three sessions, so the one opened by this message is the fourth.
        QCOMPARE(controller()->state().messages.first().sessionId, QStringLiteral("ses-4"));
        // Once the summary names the new open session, the composer is back.
        QVERIFY(QTest::qWaitFor([this] { return screen->composer() != nullptr && !controller()->closed(); }));
    }

    // The story of a support afternoon: the staff close session #3, the
    // owner opens #4, gets a reply, reloads, and then picks the closed #3
    // in the selector, through its popup with the keys. The selector's own
    // signal leads to a reload of the page's actions: the selector itself
    // must outlive it, and the picked session is shown.
    void aClosedSessionPickedAfterANewOneIsShown()
    {
        open();
        closeAndStartANewSession();
        const QJsonObject reply = standin::addSampleSupportReply(*store, QStringLiteral("Em kiểm tra ngay ạ"));
        QVERIFY(QTest::qWaitFor([&] {
            return controller()->state().messages.first().id == reply.value(QStringLiteral("id")).toString();
        }));
        click(screen->findChild<QWidget *>(QStringLiteral("support-reload")));
        // The count of four is part of the wait, as loading may still read false just after the
        // click.
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading && controller()->state().sessions.size() == 4; }));
        QTRY_COMPARE(pickerTexts(), (QStringList{QStringLiteral("Phiên #4 (đang mở)"), QStringLiteral("Phiên #3 đã kết thúc"),
                                                 QStringLiteral("Phiên #2 đã kết thúc"), QStringLiteral("Phiên #1 đã kết thúc")}));

        // The pointer is kept to compare with the selector after the reload: the same object must
        // still be there.
        FlatComboBox *combo = picker();
        QCOMPARE(combo->currentText(), QStringLiteral("Phiên #4 (đang mở)"));
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        // One step down from the current #4 is #3; Return takes it and closes the popup.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);

        // Waiting for loading to end is not enough, since it could hold before the choice took
        // effect; viewingOld() shows that it did.
        QVERIFY(QTest::qWaitFor([this] { return controller()->viewingOld() && !controller()->state().loading; }));
        QVERIFY(!controller()->state().messages.isEmpty());
        for (const SupportMessage &m : controller()->state().messages)
            QCOMPARE(m.sessionId, QStringLiteral("ses-3"));
        QCOMPARE(gets(base() + QStringLiteral("/messages")).last().queryValue(QStringLiteral("session")), QStringLiteral("ses-3"));
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("support-viewing-old-banner"))
                    && screen->findChild<QWidget *>(QStringLiteral("support-viewing-old-banner"))->isVisible());
        // The same pointer as before the choice proves that the selector was not rebuilt while its
        // own signal was running.
        QCOMPARE(picker(), combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Phiên #3 đã kết thúc"));
        auto *banner = screen->findChild<SupportResolvedBanner *>(QStringLiteral("support-resolved-banner"));
        QVERIFY(banner && banner->isVisible());
        QVERIFY(banner->label()->text().contains(QStringLiteral("phiên hỗ trợ #3.")));
    }

    // The two banners' actions lead to a new bottom of the page; each is
    // pressed with the mouse and the page goes on with what it asked for.
    void theBottomBannersActionsRebuildTheBottom()
    {
        open();
        FlatComboBox *combo = picker();
        QVERIFY(combo);
        // The past session #2, through the selector's keys.
        combo->setFocus();
        // With the popup closed the key changes the choice directly, from the open #3 to #2.
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(QTest::qWaitFor([this] { return controller()->viewingOld() && !controller()->state().loading; }));
        QCOMPARE(controller()->viewedSession()->id, QStringLiteral("ses-2"));
        QCOMPARE(combo->currentText(), QStringLiteral("Phiên #2 đã kết thúc"));
        QWidget *old = screen->findChild<QWidget *>(QStringLiteral("support-viewing-old-banner"));
        QVERIFY(old && old->isVisible());
        click(old->findChild<QWidget *>(QStringLiteral("support-banner-action")));
        // The action leads back to the current session, and the composer's return shows that the
        // bottom of the page was built anew.
        QVERIFY(QTest::qWaitFor([this] { return !controller()->viewingOld() && !controller()->state().loading && screen->composer(); }));
        // The selector has to follow, although the change came from the banner and not from the
        // selector.
        QCOMPARE(combo->currentText(), QStringLiteral("Phiên #3 (đang mở)"));
        QVERIFY(screen->composer()->isVisible());
    }

    // The selector reads what the socket said: a session the staff closed
    // or opened again, without a reload.
    void theSelectorFollowsTheSocket_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("closed by the staff")
            << false
            << QStringList{QStringLiteral("Phiên #3 đã kết thúc"), QStringLiteral("Phiên #2 đã kết thúc"),
                           QStringLiteral("Phiên #1 đã kết thúc")};
        QTest::newRow("closed and opened again")
            << true
            << QStringList{QStringLiteral("Phiên #3 (đang mở)"), QStringLiteral("Phiên #2 đã kết thúc"),
                           QStringLiteral("Phiên #1 đã kết thúc")};
    }
    void theSelectorFollowsTheSocket()
    {
        QFETCH(bool, reopen);
        QFETCH(QStringList, shown);
        open();
        QVERIFY(QTest::qWaitFor([this] { return supportSocketOpen(); }));
        QCOMPARE(pickerTexts(), (QStringList{QStringLiteral("Phiên #3 (đang mở)"), QStringLiteral("Phiên #2 đã kết thúc"),
                                             QStringLiteral("Phiên #1 đã kết thúc")}));
        QVERIFY(standin::resolveSampleSupportSession(*store));
        // value(0) gives an empty string while the list is empty, so the polling goes on without
        // reading past its end.
        QTRY_COMPARE(pickerTexts().value(0), QStringLiteral("Phiên #3 đã kết thúc"));
        if (reopen) {
            QVERIFY(standin::reopenSampleSupportSession(*store));
            // The closed entry was awaited above. Without that step this would pass at once, since
            // the entry reads the same before the closing and after the reopening.
            QTRY_COMPARE(pickerTexts().value(0), QStringLiteral("Phiên #3 (đang mở)"));
        }
        QVERIFY(settleRequests(*f));
        // Compared once more after the traffic has settled, so that a late answer putting back an
        // old label would be noticed.
        QCOMPARE(pickerTexts(), shown);
        QCOMPARE(picker()->currentText(), shown.first());
    }

    // The first message after "start a new session" opens #4: the selector
    // lists it, the closed #3 beneath, without a reload.
    void theSelectorTakesInANewSession()
    {
        open();
        closeAndStartANewSession();
        QTRY_COMPARE(pickerTexts(), (QStringList{QStringLiteral("Phiên #4 (đang mở)"), QStringLiteral("Phiên #3 đã kết thúc"),
                                                 QStringLiteral("Phiên #2 đã kết thúc"), QStringLiteral("Phiên #1 đã kết thúc")}));
        QCOMPARE(picker()->currentText(), QStringLiteral("Phiên #4 (đang mở)"));
        QVERIFY(!controller()->viewingOld());
        // The chip belongs to the closed #3 and may go a little later than the entries change,
        // hence the wait.
        QTRY_VERIFY(!screen->findChild<QWidget *>(QStringLiteral("support-closed-chip")));
    }

    void aPastSessionOpensReadOnly()
    {
        open();
        QCOMPARE(controller()->state().sessions.size(), 3);
        // Calls the controller directly; the way through the selector's keys has tests of its own.
        controller()->selectSession(QStringLiteral("ses-2"));
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading; }));
        QCOMPARE(gets(base() + QStringLiteral("/messages")).last().queryValue(QStringLiteral("session")), QStringLiteral("ses-2"));
        QVERIFY(controller()->viewingOld());
        auto *banner = screen->findChild<SupportResolvedBanner *>(QStringLiteral("support-resolved-banner"));
        QVERIFY(banner);
        QVERIFY(banner->label()->text().startsWith(QStringLiteral("Lan Anh đã kết thúc phiên hỗ trợ #2.")));
        // Both values are accepted for the sample's session, and the banner must then name the
        // very number that the rule gives.
        const int days = supportHistoryDaysLeft(*controller()->viewedSession());
        QVERIFY(days == 5 || days == 6);
        QVERIFY(banner->label()->text().contains(QStringLiteral("sau %1 ngày nữa").arg(days)));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("support-viewing-old-banner")));
        // Back: the newest session is the current view, not a read-only one.
        controller()->selectSession(QStringLiteral("ses-3"));
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading && screen->composer(); }));
        QVERIFY(!controller()->viewingOld());
    }

    // Below 600 px the frame goes, the picker narrows and the composer keeps
    // its text; Reload runs the full load.
    void aNarrowWindowAndReload()
    {
        // 560 px is under the 600 px limit, so the page starts in its narrow form.
        open(QSize(560, 700));
        QVERIFY(!controller()->state().sessions.isEmpty());
        auto *picker = screen->findChild<QWidget *>(QStringLiteral("support-session-picker"));
        QVERIFY(picker);
        QCOMPARE(picker->width(), 180);
        // The frame comes from the panel's style sheet, so an empty one means that no frame is
        // drawn.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("support-conversation-panel"))->styleSheet().isEmpty());
        // The draft is typed before the resize, so it would be lost if crossing the limit built a
        // new composer.
        type(QStringLiteral("Nháp"));
        screen->window()->resize(900, 700);
        // The selector is looked up again on each try, so the check holds even if the layout
        // change replaces it.
        QVERIFY(QTest::qWaitFor([this] { return screen->findChild<QWidget *>(QStringLiteral("support-session-picker"))->width() == 220; }));
        QCOMPARE(screen->composer()->text(), QStringLiteral("Nháp"));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("support-conversation-panel"))->styleSheet().isEmpty());
        const qsizetype loads = gets(base() + QStringLiteral("/messages")).size();
        click(screen->findChild<QWidget *>(QStringLiteral("support-reload")));
        // Exactly one more load: the reload must not ask twice.
        QVERIFY(QTest::qWaitFor([&] { return gets(base() + QStringLiteral("/messages")).size() == loads + 1; }));
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading; }));
    }

    void anUploadFailureShowsItsDialogAndLeavesNoPicture()
    {
        open();
        // The folder is deleted when this goes out of scope, so it must live until the second
        // upload has read the file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("loi.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));
        f->platform->fileSelector->openAnswer = file;
        f->server.failNext(1, Reply::error(500, QStringLiteral("BOOM")), QStringLiteral("/stores/{s}/uploads/{k}"));
        click(screen->composer()->attachButton());
        QVERIFY(QTest::qWaitFor([] { return !openDialogRoutes().isEmpty(); }, 10000));
        // With the dialog up, neither an image address nor a running upload may be left, or the
        // composer would be stuck.
        QVERIFY(controller()->state().pendingImageUrl.isEmpty());
        QVERIFY(!controller()->state().uploading);
        // The dialog is removed first, so that the next click reaches the page.
        deleteDialogRoutes();
        QCoreApplication::processEvents();
        // The next attempt goes through and the thumbnail shows.
        // Set again: the fake hands its answer over once.
        f->platform->fileSelector->openAnswer = file;
        click(screen->composer()->attachButton());
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().pendingImageUrl.isEmpty(); }, 10000));
        QVERIFY(screen->composer()->thumbnail()->isVisible());
        // The text box is empty here: a picture alone is enough to send.
        QVERIFY(screen->composer()->sendButton()->isEnabled());
    }

    // Clicks from another program back into the window keep the socket and
    // poll nothing; coming back from the minimised window polls once and
    // reconnects only a socket that is down.
    void onlyARealReturnPollsAndReconnects_data()
    {
        // polls counts the loads added by the return, sockets all connections since the page
        // opened, so 1 means the first one was kept and 2 that one reconnect took place.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("socketDown");
        QTest::addColumn<int>("polls");
        QTest::addColumn<int>("sockets");
        QTest::newRow("focus changes") << "focus" << false << 0 << 1;
        QTest::newRow("restored") << "restore" << false << 1 << 1;
        QTest::newRow("restored, socket down") << "restore" << true << 1 << 2;
    }
    void onlyARealReturnPollsAndReconnects()
    {
        QFETCH(QString, way);
        QFETCH(bool, socketDown);
        QFETCH(int, polls);
        QFETCH(int, sockets);
        mainWindow = std::make_unique<QMainWindow>();
        mainWindow->resize(800, 600);
        // The fake window manager reports this window, so minimising and restoring it below
        // reaches the page as a real return. The chat screen stays a window of its own.
        f->platform->windowManager->window = mainWindow.get();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        open();
        const QString socketPath = QStringLiteral("/ws/support/{id}");
        QVERIFY(QTest::qWaitFor([&] {
            const auto opened = f->server.webSocketsTo(socketPath);
            // Both ends are asked: the server may see the connection open a little before the
            // client does.
            return opened.size() == 1 && opened.last()->isOpen() && controller()->socket()->isOpen();
        }));
        if (socketDown) {
            f->server.lastWebSocket()->close(1011);
            // Waits until the client has noticed the loss and set up its retry, so that the return
            // finds a socket that is down.
            QVERIFY(QTest::qWaitFor([&] { return controller()->socket()->hasPendingRetry(); }));
        }
        const qsizetype loads = gets(base() + QStringLiteral("/messages")).size();
        if (way == u"focus") {
            for (int i = 0; i < 3; ++i) {
                // The signal is sent by hand with the window untouched: this is all that a change
                // of focus looks like to the page.
                Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
                Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
            }
        } else {
            mainWindow->showMinimized();
            mainWindow->showNormal();
        }
        // Waits for what should happen; what should not happen is covered by the exact counts
        // after the traffic has settled.
        if (polls > 0)
            QVERIFY(QTest::qWaitFor([&] { return gets(base() + QStringLiteral("/messages")).size() == loads + polls; }));
        if (sockets > 1)
            QVERIFY(QTest::qWaitFor([&] { return f->server.webSocketsTo(socketPath).size() == sockets; }));
        QVERIFY(settleRequests(*f));
        QCOMPARE(gets(base() + QStringLiteral("/messages")).size(), loads + polls);
        QCOMPARE(f->server.webSocketsTo(socketPath).size(), qsizetype(sockets));
        QVERIFY(f->server.webSocketsTo(socketPath).last()->isOpen());
    }

    // A page asked for the current session that lands after the owner
    // opened a past one belongs to no list on screen: it is dropped.
    void aPageOfTheSessionLeftIsDropped_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("poll") << false;
        QTest::newRow("older page") << true;
    }
    void aPageOfTheSessionLeftIsDropped()
    {
        QFETCH(bool, older);
        open();
        // The prepared message carries the current session's id, so it fits the list that was on
        // screen when the page was asked for.
        const QString current = controller()->state().messages.first().sessionId;
        const QString path = base() + QStringLiteral("/messages");
        const qsizetype loads = gets(path).size();
        const QString messages = QStringLiteral("/stores/{s}/support/messages");
        // failNext takes any reply, here a normal page with a message found nowhere else, so that
        // "late-1" can be traced.
        f->server.failNext(1, Reply::json(QJsonArray{messageJson(QStringLiteral("late-1"), current)}), messages);
        // Only this page's answer is held back: the past session's own load
        // on the same path is answered first.
        f->server.holdAnswers(messages, 1);
        // Both ways ask for a page of the current session: the button for an older one, the clock
        // for a poll.
        if (older)
            click(screen->olderButton());
        else
            f->clock.advance(std::chrono::seconds(60));
        QVERIFY(QTest::qWaitFor([&] { return gets(path).size() == loads + 1; }));
        // The answer has to be waiting at the server before the session is changed; otherwise it
        // could arrive early and the test would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        controller()->selectSession(QStringLiteral("ses-2"));
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().loading; }));
        QVERIFY(!controller()->state().messages.isEmpty());
        QCOMPARE(controller()->state().messages.first().sessionId, QStringLiteral("ses-2"));
        // Still one: the past session's load was answered while the first page stayed held.
        QCOMPARE(f->server.answersHeld(), 1);
        // The late answer arrives.
        f->server.releaseHeldAnswers();
        // Lets the released answer reach the controller before the list is checked for it.
        QVERIFY(settleRequests(*f));
        QVERIFY(!idsOf(controller()->state().messages).contains(QStringLiteral("late-1")));
        for (const SupportMessage &m : controller()->state().messages)
            QCOMPARE(m.sessionId, QStringLiteral("ses-2"));
        QVERIFY(controller()->viewingOld());
        // The dropped page must still end its loading state, or the older button would stay busy.
        QVERIFY(!controller()->state().loadingOlder);
    }

    // A send's success empties only what it sent: words typed and a
    // picture attached while it ran stay for the next one.
    void aSendClearsOnlyWhatItSent_data()
    {
        QTest::addColumn<bool>("attachMeanwhile");
        QTest::newRow("words typed meanwhile") << false;
        QTest::newRow("picture attached meanwhile") << true;
    }
    void aSendClearsOnlyWhatItSent()
    {
        QFETCH(bool, attachMeanwhile);
        open();
        const QString current = controller()->state().messages.first().sessionId;
        const QString messages = QStringLiteral("/stores/{s}/support/messages");
        // The prepared answer has the id "m-sent", by which the end of the test knows that this
        // send succeeded.
        f->server.failNext(1, Reply::json(messageJson(QStringLiteral("m-sent"), current, QStringLiteral("Xin chào")), 201),
                           messages);
        // The send's answer is held back while more is typed or attached.
        f->server.holdAnswers(messages, 1);
        type(QStringLiteral("Xin chào"));
        pressSend();
        QVERIFY(QTest::qWaitFor([this] { return posts(base() + QStringLiteral("/messages")).size() == 1; }));
        // With the answer held the send cannot finish, so what follows surely happens while it
        // runs.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.answersHeld(), 1, settleTimeoutMs);
        QVERIFY(controller()->state().sending);
        QTemporaryDir dir;
        if (attachMeanwhile) {
            f->platform->fileSelector->openAnswer = pictureFile(dir);
            click(screen->composer()->attachButton());
            QVERIFY(QTest::qWaitFor([this] { return !controller()->state().pendingImageUrl.isEmpty(); }));
            // The upload goes to a path that is not held, so it can end while the send still
            // waits.
            QVERIFY2(controller()->state().sending, "the upload must end before the send");
        } else {
            // The new draft starts with the words that were sent, but it is a different text and
            // must stay whole.
            type(QStringLiteral("Xin chào, máy in lỗi"));
        }
        QVERIFY(controller()->state().sending);
        f->server.releaseHeldAnswers();
        QVERIFY(QTest::qWaitFor([this] { return !controller()->state().sending; }, 10000));
        QCOMPARE(controller()->state().messages.first().id, QStringLiteral("m-sent"));
        if (attachMeanwhile) {
            // The picture was not part of the send, so it stays, while the text, unchanged since
            // the send, is cleared.
            QVERIFY(!controller()->state().pendingImageUrl.isEmpty());
            QVERIFY(screen->composer()->thumbnail()->isVisible());
            QCOMPARE(screen->composer()->text(), QString());
        } else {
            QCOMPARE(screen->composer()->text(), QStringLiteral("Xin chào, máy in lỗi"));
        }
    }
};

QUOVEN_TEST(SupportChatScreenTest)
#include "SupportChatScreenTest.moc"
