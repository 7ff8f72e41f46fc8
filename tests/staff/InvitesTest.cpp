#include "core/net/HttpFailure.h"
#include "core/net/NetTestKit.h"
#include "core/platform/DesktopShareService.h"
#include "core/platform/PlatformFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "staff/InviteRepository.h"
#include "staff/ui/AccountPermissionsDialog.h"
#include "staff/ui/EmployeeDetailDialog.h"
#include "staff/ui/InvitePanels.h"
#include "staff/ui/InviteReadyDialog.h"
#include "staff/ui/StoreAccountsScreen.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/TrafficCapture.h"
#include "support/WidgetTestKit.h"
#include "support/fakes/FakeClipboard.h"
#include "support/fakes/FakeShareService.h"
#include "support/standin/SampleInvitesArea.h"
#include "support/standin/SamplePositions.h"
#include "support/standin/SampleStore.h"
#include "ui/Buttons.h"
#include "ui/Brand.h"
#include "ui/DialogRoute.h"
#include "ui/LabeledSwitch.h"
#include "ui/StatusChip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

namespace {

QJsonObject inviteJson(const QString &id, const QString &status)
{
    QJsonObject json{{QStringLiteral("id"), id}};
    // A null string leaves the field out altogether, while an empty but non-null one would be
    // written as "". The split test relies on this for its invite without a status.
    if (!status.isNull())
        json.insert(QStringLiteral("status"), status);
    return json;
}

// Dismisses the route around the result message, and does nothing when none is open. Tests call it
// because the code that showed the message may wait for it to close; the Revoke buttons, for one,
// stay off until then.
void closeResultDialog()
{
    if (QWidget *card = inOpenDialogs<QWidget>(QStringLiteral("resultDialog")))
        if (DialogRoute *route = DialogRoute::enclosing(card))
            route->dismiss();
}

// Whether sharing the text failed with the platform's failure.
QCoro::Task<bool> shareFails(DesktopShareService &share, QString text)
{
    // Only the platform's own failure gives true. Any other exception passes through to the
    // awaiting test, so it cannot pass for the expected one.
    try {
        co_await share.shareText(text, QStringLiteral("s"));
    } catch (const PlatformFailure &) {
        co_return true;
    }
    co_return false;
}

// The HTTP status a create ends in (0 when it succeeds).
QCoro::Task<int> createStatus(std::shared_ptr<InviteRepository> repository, CreateInviteRequest request)
{
    // Success is 0 here, not 200, and the "status" column of the granting test uses the same
    // convention. Failures other than HttpFailure are left to propagate.
    try {
        co_await repository->createInvite(SampleStore::storeId(), request);
    } catch (const HttpFailure &failure) {
        co_return failure.status;
    }
    co_return 0;
}

// Empty while no result dialog is open, which lets tests poll this text to learn that the message
// has arrived.
QString resultText()
{
    QLabel *label = inOpenDialogs<QLabel>(QStringLiteral("resultMessage"));
    return label ? label->text() : QString();
}

}  // namespace

// Invite records, revocation, the ready dialog, the accounts screen and one
// account's permissions, against the stand-in.
class InvitesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    std::unique_ptr<SampleStore> store;
    // Hosts the screen or serves as the parent context for dialogs. It is created per test by
    // whichever helper needs it, so it is null until then.
    std::unique_ptr<QWidget> window;

    QString path(const QString &tail) const { return QStringLiteral("/stores/%1").arg(SampleStore::storeId()) + tail; }
    // Call it after signing in, and after installing any replies the first load should meet. The
    // window's layout adopts the screen, so the window deletes it and onScreen() can find its
    // children.
    void showScreen()
    {
        window = std::make_unique<QWidget>();
        window->setLayout(new QVBoxLayout);
        window->layout()->addWidget(new StoreAccountsScreen(*f->container));
        QVERIFY(showWindow(*window, QSize(900, 1400)));
    }
    // Finds a descendant of the window by object name, or null when there is no window or no such
    // widget. Dialog contents are looked up with inOpenDialogs() instead.
    template<class T = QWidget>
    T *onScreen(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }
    void signInManager(const QStringList &permissions)
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        store->account(SampleStore::managerEmail())->permissions = permissions;
        f->container->notifier(permissionSetProvider).set(permissions);
    }
    // Opens the permissions dialog and returns once its body exists; the rows may still be
    // loading. Leaving out the last argument passes no limit on what may be granted, which is what
    // the locked-keys test depends on.
    void openPermissions(const QString &role, const QString &accountId, std::optional<QStringList> grantable = {})
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window));
        QWidget *context = window.get();
        ProviderContainer *c = f->container.get();
        // The dialog's task is started detached, because awaiting it here would keep the test from
        // acting on the open dialog. Everything is captured by value, as the helper returns while
        // the dialog is still up.
        runDetached([context, c, role, accountId, grantable]() {
            return showAccountPermissionsDialog(context, *c, role, accountId, QStringLiteral("Hà"), grantable);
        }, QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("accountPermissionsBody")) != nullptr; }));
    }
    // Looks the row up afresh on each call, so a row rebuilt after a reload is found too. Null
    // means that the key is not offered or not loaded yet, and tests use it for both.
    static QWidget *permissionRow(const QString &key)
    {
        return inOpenDialogs<QWidget>(QStringLiteral("accountPermissionRow-") + key);
    }
    // Dereferences the row and its label unchecked, so the caller must have made sure the row
    // exists.
    static QString tagOf(const QString &key)
    {
        return permissionRow(key)->findChild<QLabel *>(QStringLiteral("accountPermissionTag"))->text();
    }
    // Shows the dialog for a record that is already parsed. No invite is created on the server, so
    // a test can choose exactly which fields the reply held.
    void openReady(const CreatedInvite &invite)
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, QSize(800, 1000)));
        QWidget *context = window.get();
        ProviderContainer *c = f->container.get();
        runDetached([context, c, invite]() { return showInviteReadyDialog(context, *c, invite); }, QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("inviteReadyDialog")) != nullptr; }));
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The order follows the dependencies: dialogs opened from the window go first, then the
        // window whose screen uses the container, then the store built on the fixture's server,
        // and the fixture last.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void readerAndPanelsSplit()
    {
        const Invite bare = Invite::fromJson(QJsonObject{});
        QCOMPARE(bare.role, QStringLiteral("STAFF"));
        QCOMPARE(bare.expiresAt, std::nullopt);
        // A date that cannot be parsed is treated as no date, and the read goes on. That is milder
        // than a wrong JSON type, which throws two checks below. The numeric key 7 is kept as the
        // text "7".
        const Invite odd = Invite::fromJson(QJsonObject{{QStringLiteral("expires_at"), QStringLiteral("soon")},
                                                        {QStringLiteral("effective_permissions"), QJsonArray{"orders", 7}}});
        QCOMPARE(odd.expiresAt, std::nullopt);
        QCOMPARE(odd.permissions, (QStringList{"orders", "7"}));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, Invite::fromJson(QJsonObject{{QStringLiteral("status"), 3}}));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, CreatedInvite::fromJson(QJsonObject{{QStringLiteral("id"), 12}}));
        QList<Invite> list;
        // One invite for each case of the split. "a" has no status and counts as open like the
        // live "b"; "c", "d" and "e" are history; "f" has a status that neither list accepts, so
        // it must show up in neither.
        for (const auto &[id, status] : QList<std::pair<QString, QString>>{
                 {"a", QString()}, {"b", "live"}, {"c", "used"}, {"d", "revoked"}, {"e", "expired"}, {"f", "paused"}})
            list << Invite::fromJson(inviteJson(id, status));
        QStringList open, history;
        for (const Invite &i : openInvitesOf(list))
            open << i.id;
        for (const Invite &i : inviteHistoryOf(list))
            history << i.id;
        QCOMPARE(open, (QStringList{"a", "b"}));
        QCOMPARE(history, (QStringList{"c", "d", "e"}));
    }

    void historyRowLines_data()
    {
        QTest::addColumn<QJsonObject>("invite");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("when");
        // The expected time is seven hours ahead of the UTC value: 03:05Z is shown as 10:05 on the
        // same day.
        QTest::newRow("used by name") << QJsonObject{{"id", "h"}, {"status", "used"}, {"consumed_by_name", "Lan"},
                                                     {"consumed_at", "2026-03-02T03:05:00Z"}}
                                      << QString::fromUtf8("Đã dùng") << QString::fromUtf8("Lan đã quét")
                                      << QStringLiteral("lúc 10:05 02/03/2026");
        // The expiry is supplied on purpose. A used code without consumed_at must leave its time
        // blank and not borrow the expiry, and the missing name is replaced by a general sentence.
        QTest::newRow("used, nameless, no time") << QJsonObject{{"id", "h"}, {"status", "used"},
                                                                {"expires_at", "2026-03-02T03:05:00Z"}}
                                                 << QString::fromUtf8("Đã dùng") << QString::fromUtf8("Đã có người quét")
                                                 << QString();
        // Again the expiry must not stand in for the unknown time of the revocation, and no person
        // is mentioned.
        QTest::newRow("revoked without its time") << QJsonObject{{"id", "h"}, {"status", "revoked"},
                                                                 {"expires_at", "2026-03-02T03:05:00Z"}}
                                                  << QString::fromUtf8("Đã thu hồi") << QString() << QString();
        // Only for an expired code is the expiry the right time to show: 16:30Z becomes 23:30,
        // still on 2 March.
        QTest::newRow("expired at its end") << QJsonObject{{"id", "h"}, {"status", "expired"},
                                                           {"expires_at", "2026-03-02T16:30:00Z"}}
                                            << QString::fromUtf8("Đã hết hạn") << QString()
                                            << QStringLiteral("lúc 23:30 02/03/2026");
    }
    void historyRowLines()
    {
        QFETCH(QJsonObject, invite);
        QFETCH(QString, status);
        QFETCH(QString, who);
        QFETCH(QString, when);
        const AppLocalizations vi = AppLocalizationsVi();
        InviteHistoryPanel panel(vi);
        AsyncValue<QList<Invite>> value;
        // The panel starts hidden, before it has been given a value.
        QVERIFY(panel.isHidden());
        // A loaded state needs both parts: the list itself and the loading flag switched off.
        value.value = QList<Invite>{Invite::fromJson(invite)};
        value.isLoading = false;
        panel.setValue(value);
        // An absent label reads as an empty string, so an empty expectation in the table accepts
        // either no label or a blank one.
        const auto text = [&panel](const char *name) {
            QLabel *label = panel.findChild<QLabel *>(QLatin1String(name));
            return label ? label->text() : QString();
        };
        QCOMPARE(text("invite-history-status"), status);
        QCOMPARE(text("invite-history-who"), who);
        QCOMPARE(text("invite-history-time"), when);
    }

    void revokeFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("starts");
        QTest::newRow("used") << 409 << QStringLiteral("INVITE_ALREADY_USED") << int(RevokeFailure::alreadyUsed)
                              << QString::fromUtf8("Mã này đã có người dùng");
        // The error code outranks the status: a bare 404 means the invite is gone, as the next row
        // shows, but with this code it still counts as used.
        QTest::newRow("used beats 404") << 404 << QStringLiteral("INVITE_ALREADY_USED") << int(RevokeFailure::alreadyUsed)
                                        << QString::fromUtf8("Mã này đã có người dùng");
        QTest::newRow("gone") << 404 << QString() << int(RevokeFailure::notFound)
                              << QString::fromUtf8("Mã này không còn trong danh sách");
        QTest::newRow("refused") << 403 << QString() << int(RevokeFailure::forbidden)
                                 << QString::fromUtf8("Bạn không có quyền quản lý mã mời");
        QTest::newRow("server") << 500 << QString() << int(RevokeFailure::other)
                                << QString::fromUtf8("Không thu hồi được mã lúc này");
        // Status 0 is how a failure without an answer is represented. It falls into the same group
        // as a 500.
        QTest::newRow("no answer") << 0 << QString() << int(RevokeFailure::other)
                                   << QString::fromUtf8("Không thu hồi được mã lúc này");
    }
    void revokeFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, starts);
        HttpFailure failure;
        failure.status = status;
        // Without a code the failure keeps its default body, so those rows are classified by
        // status alone.
        if (!code.isEmpty())
            failure.json = QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}}}};
        const RevokeFailure got = classifyRevokeFailure(std::make_exception_ptr(failure));
        QCOMPARE(int(got), kind);
        // Only the beginning is compared, since the full sentence goes on to say more.
        QVERIFY(revokeFailureMessage(got, AppLocalizationsVi()).startsWith(starts));
        // An exception that is not an HttpFailure has neither status nor code and has to end up as
        // "other" instead of escaping.
        QCOMPARE(classifyRevokeFailure(std::make_exception_ptr(std::runtime_error("x"))), RevokeFailure::other);
    }

    void readyDialogShowsOnlyWhatTheReplyHolds_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("grants");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("expiry");
        // Both names are present, so the identity line joins them with a dot between. The next row
        // has the department only and expects it without a separator.
        QTest::newRow("everything") << QJsonObject{{"code", "QV-1"}, {"expires_at", "2026-05-01T03:00:00Z"},
                                                   {"effective_permissions", QJsonArray{"orders", "tables"}},
                                                   {"position_name", "Thu ngân"}, {"department_name", "Quầy"}}
                                    << true << QString::fromUtf8("Thu ngân · Quầy") << true;
        QTest::newRow("department only") << QJsonObject{{"code", "QV-2"}, {"department_name", "Quầy"}} << false
                                         << QString::fromUtf8("Quầy") << false;
        // "later" is not a date, so the expiry is dropped on reading and the dialog shows no
        // expiry label at all. The identity label is likewise expected to be absent or blank.
        QTest::newRow("bare") << QJsonObject{{"code", "QV-3"}, {"expires_at", "later"}} << false << QString() << false;
    }
    void readyDialogShowsOnlyWhatTheReplyHolds()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, grants);
        QFETCH(QString, identity);
        QFETCH(bool, expiry);
        signInSampleOwner(*f, *store);
        openReady(CreatedInvite::fromJson(reply));
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("invite-code-text"))->text(), reply.value("code").toString());
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("invite-grants-list")) != nullptr, grants);
        // The label exists only when the reply held permissions, so it is read only in that case.
        // The keys orders and tables appear under their translated names, in the order of the
        // reply.
        if (grants)
            QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("invite-grants-list"))->text(), QString::fromUtf8("Đơn hàng · Bàn"));
        QLabel *placed = inOpenDialogs<QLabel>(QStringLiteral("invite-identity"));
        QCOMPARE(placed ? placed->text() : QString(), identity);
        QCOMPARE(inOpenDialogs<QLabel>(QStringLiteral("invite-expiry")) != nullptr, expiry);
        // The warning and the QR code do not depend on optional fields, so they are expected in
        // every row.
        QVERIFY(inOpenDialogs<QLabel>(QStringLiteral("invite-once-warning")));
        QVERIFY(inOpenDialogs<QWidget>(QStringLiteral("invite-qr")));
    }

    void readyDialogCopiesTwiceAndSurvivesAFailedShare()
    {
        signInSampleOwner(*f, *store);
        openReady(CreatedInvite::fromJson(QJsonObject{{"code", "QV-ABCD-2345"}}));
        auto *copy = inOpenDialogs<SecondaryButton>(QStringLiteral("invite-copy"));
        click(copy);
        QCOMPARE(f->platform->clipboard->content, QStringLiteral("QV-ABCD-2345"));
        QCOMPARE(copy->text(), QString::fromUtf8("Đã sao chép"));
        // The clipboard is emptied between the clicks. The button already reads "copied" after the
        // first one, so only new content and a count of 2 prove that the second click copied
        // again.
        f->platform->clipboard->content.clear();
        click(copy);
        QCOMPARE(f->platform->clipboard->content, QStringLiteral("QV-ABCD-2345"));
        QCOMPARE(f->platform->clipboard->setCount, 2);
        QCOMPARE(copy->text(), QString::fromUtf8("Đã sao chép"));
        click(inOpenDialogs<SecondaryButton>(QStringLiteral("invite-share")));
        // Sharing runs as a task after the click, so the recorded text has to be waited for.
        QVERIFY(QTest::qWaitFor([this] { return f->platform->share->texts.size() == 1; }));
        QCOMPARE(f->platform->share->texts.first().text, QStringLiteral("QV-ABCD-2345"));
        QCOMPARE(f->platform->share->texts.first().subject, QString::fromUtf8("Mã mời vào quán"));
        // From here on the fake share service fails. The dialog has to answer with a message that
        // points to the copy button.
        f->platform->share->failing = true;
        click(inOpenDialogs<SecondaryButton>(QStringLiteral("invite-share")));
        QVERIFY(QTest::qWaitFor([] { return !resultText().isEmpty(); }));
        QCOMPARE(resultText(), QString::fromUtf8("Không mở được khay chia sẻ. Dùng nút Sao chép rồi dán vào tin nhắn."));
        closeResultDialog();
        // Escape and a click outside leave the code in view.
        QWidget *card = inOpenDialogs<QWidget>(QStringLiteral("inviteReadyDialog"));
        // The result dialog was closed just before, so the key press goes to the route of the
        // ready dialog itself. Events are processed afterwards so that a dismissal would have
        // taken effect before the check.
        QTest::keyClick(DialogRoute::enclosing(card), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(inOpenDialogs<QWidget>(QStringLiteral("inviteReadyDialog")));
    }

    void mailAddressEncodesTheCode()
    {
        QList<QUrl> opened;
        bool opens = true;
        // The first callback answers false, and the share ends up at the second one, which records
        // the address and returns whatever "opens" holds at that moment. Both variables are
        // captured by reference so the test can change the outcome later.
        DesktopShareService share([](const QString &) { return false; }, [&opened, &opens](const QUrl &url) {
            opened << url;
            return opens;
        });
        settle(share.shareText(QStringLiteral("A&B C=1+2"), QString::fromUtf8("Mã mời vào quán")));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().scheme(), QStringLiteral("mailto"));
        // Reserved characters must be escaped or the address changes meaning: a bare & would end
        // the body after "A". So "A&B C=1+2" becomes A%26B%20C%3D1%2B2, with %20 for the space and
        // %2B for the plus sign.
        QCOMPARE(QString::fromLatin1(opened.first().toEncoded()),
                 QStringLiteral("mailto:?subject=M%C3%A3%20m%E1%BB%9Di%20v%C3%A0o%20qu%C3%A1n&body=A%26B%20C%3D1%2B2"));
        // The same service succeeds while the opener returns true, and reports the platform's
        // failure as soon as it returns false.
        QVERIFY(!settle(shareFails(share, QStringLiteral("X"))));
        opens = false;
        QVERIFY(settle(shareFails(share, QStringLiteral("X"))));
    }

    void createdCodeIsNotLogged()
    {
        signInSampleOwner(*f, *store);
        // Capturing has to start before the request is made, and it is stopped before the lines
        // are read.
        TrafficCapture capture;
        CreateInviteRequest request;
        const CreateInviteOutcome outcome =
            settle(f->container->read(inviteRepositoryProvider)->createInvite(SampleStore::storeId(), request));
        capture.stop();
        // The outcome is a variant, so the pointer is null when it holds something other than a
        // created invite. It points into "outcome", which has to stay alive while it is used.
        const auto *created = std::get_if<CreatedInvite>(&outcome);
        QVERIFY(created && created->code.startsWith(QStringLiteral("QV-")));
        // Guards the next check: with nothing captured, the search for the code would succeed
        // without proving anything.
        QVERIFY(!TrafficCapture::lines().isEmpty());
        QVERIFY(!TrafficCapture::lines().join(u'\n').contains(created->code));
    }

    void standInDecidesWhatAManagerMayGrant_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("granted");
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("status");
        QTest::newRow("a held key") << QStringLiteral("STAFF") << QStringLiteral("orders") << QString() << 0;
        QTest::newRow("a key beyond the set") << QStringLiteral("STAFF") << QStringLiteral("payments") << QString() << 403;
        QTest::newRow("a manager code") << QStringLiteral("MANAGER") << QString() << QString() << 403;
        // No key is sent here; the refusal has to follow from the position alone.
        QTest::newRow("a position beyond the set") << QStringLiteral("STAFF") << QString()
                                                   << QStringLiteral("pos-thu-ngan") << 403;
        // A position of a different store is answered with 400, a bad request, and not with the
        // 403 used for rights the manager lacks.
        QTest::newRow("another store's position") << QStringLiteral("STAFF") << QString() << QStringLiteral("pos-x")
                                                  << 400;
    }
    void standInDecidesWhatAManagerMayGrant()
    {
        QFETCH(QString, role);
        QFETCH(QString, granted);
        QFETCH(QString, position);
        QFETCH(int, status);
        // This is the set the rows are measured against: orders is in it, payments is not.
        // hr.write is included too.
        signInManager({QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("self"),
                       QStringLiteral("hr.read"), QStringLiteral("hr.write")});
        // A position the new store made is not this store's.
        standin::SamplePosition elsewhere;
        elsewhere.id = QStringLiteral("pos-x");
        elsewhere.name = QStringLiteral("X");
        standin::samplePositionsIn(*store, SampleStore::newStoreId()).append(elsewhere);
        CreateInviteRequest request;
        request.role = role;
        // Sends an entry for every key offered to the role and marks only the chosen one as
        // allowed. For the row with "payments" that means payments true and the rest false. With
        // no chosen key the list stays empty.
        if (!granted.isEmpty()) {
            for (const QString &key : offeredInvitePermissionKeys(role))
                request.permissions.append(InvitePermission{key, key == granted});
        }
        request.positionId = position;
        QCOMPARE(settle(createStatus(f->container->read(inviteRepositoryProvider), request)), status);
    }

    void ownerSeesInvitesAndRevokesOne()
    {
        signInSampleOwner(*f, *store);
        showScreen();
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("open-invite-inv-001")) != nullptr; }));
        QVERIFY(onScreen(QStringLiteral("staff-create-invite")));
        QVERIFY(onScreen(QStringLiteral("invite-history-inv-003")));
        // Accounts and invites are separate requests, so each list needs a wait of its own.
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("store-account-acc-staff-1")) != nullptr; }));
        // Collects the "who" lines in the order the panel holds them. Exactly two are expected:
        // one code scanned by a named person and one without a name. Revoked and expired rows add
        // no such line.
        const QStringList who = [this] {
            QStringList texts;
            for (QLabel *l : onScreen(QStringLiteral("invite-history-panel"))->findChildren<QLabel *>(QStringLiteral("invite-history-who")))
                texts << l->text();
            return texts;
        }();
        QCOMPARE(who, (QStringList{QString::fromUtf8("Bùi Đức Long đã quét"), QString::fromUtf8("Đã có người quét")}));
        // Every open invite has a button with this same name, so it has to be searched for inside
        // the right row.
        auto *revoke = onScreen(QStringLiteral("open-invite-inv-001"))->findChild<SecondaryButton *>(QStringLiteral("invite-revoke"));
        click(revoke);
        QVERIFY(QTest::qWaitFor([] { return !resultText().isEmpty(); }));
        QCOMPARE(resultText(), QString::fromUtf8("Đã thu hồi mã mời."));
        QCOMPARE(f->server.requestsTo(QStringLiteral("POST"), path("/invites/inv-001/revoke")).size(), 1);
        // The screen is not told to reload by the test. The code has to move from the open list to
        // the history as a result of the revocation itself.
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("invite-history-inv-001")) != nullptr; }));
        QVERIFY(!onScreen(QStringLiteral("open-invite-inv-001")));
        closeResultDialog();
    }

    void revokingAScannedCodeReloadsIntoHistory()
    {
        signInSampleOwner(*f, *store);
        showScreen();
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("open-invite-inv-002")) != nullptr; }));
        // The scan happens on the server only, after the screen has loaded. The row still looks
        // open, so the click revokes a code that is already used, which is the race between two
        // people.
        QVERIFY(standin::scanSampleInvite(*store, QStringLiteral("inv-002")));
        click(onScreen(QStringLiteral("open-invite-inv-002"))->findChild<SecondaryButton *>(QStringLiteral("invite-revoke")));
        QVERIFY(QTest::qWaitFor([] { return !resultText().isEmpty(); }));
        QVERIFY(resultText().startsWith(QString::fromUtf8("Mã này đã có người dùng để vào quán")));
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("invite-history-inv-002")) != nullptr; }));
        // The Revoke buttons stay off until the sentence is read.
        auto *other = onScreen(QStringLiteral("open-invite-inv-001"))->findChild<SecondaryButton *>(QStringLiteral("invite-revoke"));
        QVERIFY(!other->isEnabled());
        closeResultDialog();
        // The card is searched for again on each poll and checked for null, since a reload may
        // replace the rows. The button of the other invite must become usable once the message is
        // closed.
        QVERIFY(QTest::qWaitFor([this] {
            QWidget *card = onScreen(QStringLiteral("open-invite-inv-001"));
            return card && card->findChild<SecondaryButton *>(QStringLiteral("invite-revoke"))->isEnabled();
        }));
    }

    void unknownCodeOnRevokeReloads()
    {
        signInSampleOwner(*f, *store);
        // Replaces the sample store's answer for every revoke, so the invite is in fact untouched
        // on the server. What is tested is the reaction to a 404 with this code.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/invites/{inviteId}/revoke"),
                     Reply::error(404, QStringLiteral("INVITE_NOT_FOUND")));
        showScreen();
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("open-invite-inv-001")) != nullptr; }));
        // The number of list reads so far is the baseline; one more after the failure shows that
        // the list was fetched again, as the message claims.
        const int lists = f->server.requestsTo(QStringLiteral("GET"), path("/invites")).size();
        click(onScreen(QStringLiteral("open-invite-inv-001"))->findChild<SecondaryButton *>(QStringLiteral("invite-revoke")));
        QVERIFY(QTest::qWaitFor([] { return !resultText().isEmpty(); }));
        QCOMPARE(resultText(), QString::fromUtf8("Mã này không còn trong danh sách. Danh sách vừa được tải lại."));
        QVERIFY(QTest::qWaitFor([this, lists] { return f->server.requestsTo(QStringLiteral("GET"), path("/invites")).size() > lists; }));
        closeResultDialog();
    }

    void accountRowsByState()
    {
        signInSampleOwner(*f, *store);
        // Four accounts, one state each: no name, locked, erased and owner. The second has no role
        // and is read with the default STAFF. The third is marked active and erased at once, to
        // see which of the two wins.
        const QJsonArray staff{
            QJsonObject{{"id", "a-1"}, {"full_name", ""}, {"email", "no.name@demo.local"}, {"role", "STAFF"}},
            QJsonObject{{"id", "a-2"}, {"full_name", "Khoá"}, {"email", "k@demo.local"}, {"is_active", false}},
            QJsonObject{{"id", "a-3"}, {"full_name", "Xoá"}, {"email", "x@demo.local"}, {"role", "MANAGER"},
                        {"is_active", true}, {"account_state", "ERASED"}},
            QJsonObject{{"id", "a-4"}, {"full_name", "Chủ"}, {"email", "c@demo.local"}, {"role", "OWNER"}}};
        f->server.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/staff"),
                     Reply::json(QJsonObject{{QStringLiteral("staff"), staff}}));
        showScreen();
        // Waits for the last account of the reply before looking at the others.
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("store-account-a-4")) != nullptr; }));
        // The row must exist, but a label missing from it reads as an empty string. The chip
        // helper below works the same way, so comparing with QString() there means "no chip".
        const auto label = [this](const char *row, const char *name) {
            QLabel *l = onScreen(QLatin1String(row))->findChild<QLabel *>(QLatin1String(name));
            return l ? l->text() : QString();
        };
        const auto chip = [this](const char *row, const char *name) {
            StatusChip *c = onScreen(QLatin1String(row))->findChild<StatusChip *>(QLatin1String(name));
            return c ? c->text() : QString();
        };
        // No name: the e-mail twice.
        QCOMPARE(onScreen(QStringLiteral("store-account-a-1"))->findChild<ElidedLabel *>(QStringLiteral("store-account-name"))->text(),
                 QStringLiteral("no.name@demo.local"));
        QCOMPARE(label("store-account-a-1", "store-account-email"), QStringLiteral("no.name@demo.local"));
        QCOMPARE(chip("store-account-a-1", "store-account-role"), QString::fromUtf8("Nhân viên"));
        QCOMPARE(chip("store-account-a-1", "store-account-state"), QString());
        QCOMPARE(chip("store-account-a-2", "store-account-state"), QString::fromUtf8("Đã khoá"));
        // A locked account keeps its permissions button, unlike the erased one below.
        QVERIFY(onScreen(QStringLiteral("store-account-a-2"))->findChild<QWidget *>(QStringLiteral("store-account-permissions")));
        // Erased wins over an active flag, and takes the permissions away.
        QCOMPARE(chip("store-account-a-3", "store-account-role"), QString::fromUtf8("Quản lý"));
        QCOMPARE(chip("store-account-a-3", "store-account-state"), QString::fromUtf8("Đã xoá tài khoản Quoven"));
        QVERIFY(!onScreen(QStringLiteral("store-account-a-3"))->findChild<QWidget *>(QStringLiteral("store-account-permissions")));
        QCOMPARE(chip("store-account-a-4", "store-account-role"), QString::fromUtf8("Chủ"));
    }

    void createReloadsBothListsCancelNeither()
    {
        signInSampleOwner(*f, *store);
        showScreen();
        QVERIFY(QTest::qWaitFor([this] {
            return onScreen(QStringLiteral("open-invite-inv-001")) && onScreen(QStringLiteral("store-account-acc-staff-1"));
        }));
        // Counts the reads of one list so far. Comparing two counts shows whether a reload took
        // place, without depending on how many reads the first load needed.
        const auto reads = [this](const char *tail) {
            return f->server.requestsTo(QStringLiteral("GET"), path(QLatin1String(tail))).size();
        };
        const qsizetype accounts = reads("/staff");
        const qsizetype invites = reads("/invites");
        click(onScreen(QStringLiteral("staff-create-invite")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("invite-cancel")) != nullptr; }));
        click(inOpenDialogs<QWidget>(QStringLiteral("invite-cancel")));
        QVERIFY(QTest::qWaitFor([] { return !inOpenDialogs<QWidget>(QStringLiteral("createInviteForm")); }));
        // Gives an unwanted reload time to reach the server after the cancel; only then do
        // unchanged counts mean something.
        QVERIFY(roundTrip(*f));
        QCOMPARE(reads("/staff"), accounts);
        QCOMPARE(reads("/invites"), invites);
        click(onScreen(QStringLiteral("staff-create-invite")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("invite-create")) != nullptr; }));
        click(inOpenDialogs<QWidget>(QStringLiteral("invite-create")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("inviteReadyDialog")) != nullptr; }));
        // Both counts must grow while the ready dialog is still open, so the reload does not wait
        // for that dialog to be closed.
        QVERIFY(QTest::qWaitFor([&] { return reads("/staff") > accounts && reads("/invites") > invites; }));
        // The new code is open under the dialog.
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("open-invite-inv-new-1")) != nullptr; }));
    }

    void failedReloadsKeepTheRowsUnderTheStaleNote()
    {
        signInSampleOwner(*f, *store);
        showScreen();
        QVERIFY(QTest::qWaitFor([this] {
            return onScreen(QStringLiteral("open-invite-inv-001")) && onScreen(QStringLiteral("store-account-acc-staff-1"));
        }));
        QVERIFY(!onScreen(QStringLiteral("stale-data-note")));
        // Six failures are queued for each list so that repeated attempts would fail as well, not
        // just the first. They are queued after the first load, which leaves rows on the screen to
        // be kept.
        f->server.failNext(6, Reply::error(500, QStringLiteral("INTERNAL")), path("/staff"));
        f->server.failNext(6, Reply::error(500, QStringLiteral("INTERNAL")), path("/invites"));
        refreshStoreAccounts(*f->container);
        QVERIFY(QTest::qWaitFor([this] {
            // Moves the fixture's clock one second on each poll, so that waits measured on that
            // clock can run out. Without it the test would depend on time that does not pass by
            // itself.
            f->clock.advance(std::chrono::milliseconds(1000));
            // The note is looked up inside each panel, because one panel's note must not count for
            // the other.
            return onScreen(QStringLiteral("open-invites-panel"))->findChild<QLabel *>(QStringLiteral("stale-data-note"))
                   && onScreen(QStringLiteral("store-accounts-view"))->findChild<QLabel *>(QStringLiteral("stale-data-note"));
        }));
        // The rows from the successful load have to survive in all three places: open invites,
        // history and accounts.
        QVERIFY(onScreen(QStringLiteral("open-invite-inv-001")));
        QVERIFY(onScreen(QStringLiteral("invite-history-inv-003")));
        QVERIFY(onScreen(QStringLiteral("store-account-acc-staff-1")));
    }

    void managerWithoutHrWriteSeesAccountsOnly()
    {
        // hr.read lets this manager load the accounts; hr.write, which is left out, is what the
        // invite parts need.
        signInManager({QStringLiteral("orders"), QStringLiteral("hr.read")});
        showScreen();
        QVERIFY(QTest::qWaitFor([this] { return onScreen(QStringLiteral("store-account-acc-staff-1")) != nullptr; }));
        QVERIFY(!onScreen(QStringLiteral("staff-create-invite")));
        QVERIFY(!onScreen(QStringLiteral("open-invites-panel")));
        // Hiding the panel is not enough: the list must not be requested at all.
        QVERIFY(f->server.requestsTo(QStringLiteral("GET"), path("/invites")).isEmpty());
        // NV008 deleted their own account: its chip, and no permissions.
        QWidget *erased = onScreen(QStringLiteral("store-account-acc-staff-6"));
        QVERIFY(erased->findChild<StatusChip *>(QStringLiteral("store-account-state")));
        QVERIFY(!erased->findChild<QWidget *>(QStringLiteral("store-account-permissions")));
        QWidget *owner = onScreen(QStringLiteral("store-account-acc-owner-1"));
        // An ordinary account shows no state chip, and the owner's row offers the permissions
        // button to a manager too.
        QVERIFY(!owner->findChild<StatusChip *>(QStringLiteral("store-account-state")));
        QVERIFY(owner->findChild<QWidget *>(QStringLiteral("store-account-permissions")));
    }

    void ownerAccountShowsOnlyTheSentence()
    {
        signInSampleOwner(*f, *store);
        openPermissions(QStringLiteral("OWNER"), QStringLiteral("acc-owner-1"));
        QVERIFY(inOpenDialogs<QLabel>(QStringLiteral("accountPermissionsOwner")));
        // The load still runs as the dialog opens.
        QVERIFY(QTest::qWaitFor([this] {
            return !f->server.requestsTo(QStringLiteral("GET"), path("/staff/acc-owner-1/permissions")).isEmpty();
        }));
        // The rows are checked only after the load has settled. Before that, their absence could
        // simply mean they had not been built yet.
        QVERIFY(settleRequests(*f));
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("accountPermissionRow-orders")));
    }

    void rowsOfferedByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        // Says whether the wider keys are offered. It covers both reports and hr.write, which are
        // given to a manager account and withheld from a staff account.
        QTest::addColumn<bool>("reports");
        QTest::newRow("staff: its nine keys") << QStringLiteral("STAFF") << QStringLiteral("acc-staff-1") << false;
        QTest::newRow("manager: every key") << QStringLiteral("MANAGER") << QStringLiteral("acc-manager-1") << true;
    }
    void rowsOfferedByRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(bool, reports);
        signInSampleOwner(*f, *store);
        openPermissions(role, account);
        // orders is offered to both roles, so its row signals that the rows have been built and
        // the absent ones can be judged.
        QVERIFY(QTest::qWaitFor([] { return permissionRow(QStringLiteral("orders")) != nullptr; }));
        QCOMPARE(permissionRow(QStringLiteral("reports")) != nullptr, reports);
        QCOMPARE(permissionRow(QStringLiteral("hr.write")) != nullptr, reports);
        QVERIFY(permissionRow(QStringLiteral("store.open_close")));
        // The owner has no locked row.
        QVERIFY(!openDialogShows(QString::fromUtf8("bạn không có quyền này")));
    }

    void staffRowsAndTheirBodies()
    {
        signInSampleOwner(*f, *store);
        openPermissions(QStringLiteral("STAFF"), QStringLiteral("acc-staff-1"));
        QVERIFY(QTest::qWaitFor([] { return permissionRow(QStringLiteral("orders")) != nullptr; }));
        QVERIFY(!permissionRow(QStringLiteral("reports")));
        // The sample account starts with payments changed by hand and orders at its default, so
        // both tags can be seen before anything is clicked.
        QCOMPARE(tagOf(QStringLiteral("payments")), QString::fromUtf8("Chỉnh tay"));
        QCOMPARE(tagOf(QStringLiteral("orders")), QString::fromUtf8("Mặc định"));
        click(permissionRow(QStringLiteral("orders"))->findChild<LabeledSwitch *>());
        const QString put = path("/staff/acc-staff-1/permissions");
        QVERIFY(QTest::qWaitFor([this, put] { return f->server.requestsTo(QStringLiteral("PUT"), put).size() == 1; }));
        // orders was on, so one click must send allowed as false, for that key alone.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), put).first().jsonObject(),
                 (QJsonObject{{QStringLiteral("permission"), QStringLiteral("orders")}, {QStringLiteral("allowed"), false}}));
        // The row may be gone for a moment while the dialog reloads, so it is checked before its
        // tag is read. The tag turning to "changed by hand" shows that the new state has been read
        // back.
        QVERIFY(QTest::qWaitFor([] {
            return permissionRow(QStringLiteral("orders")) && tagOf(QStringLiteral("orders")) == QString::fromUtf8("Chỉnh tay");
        }));
        // The reset button appears only with the changed row and may still be disabled. A click on
        // a disabled button would send nothing, and the wait for the second PUT would run out.
        QTRY_VERIFY(permissionRow(QStringLiteral("orders"))->findChild<SecondaryButton *>(QStringLiteral("accountPermissionReset"))
                        && permissionRow(QStringLiteral("orders"))->findChild<SecondaryButton *>(QStringLiteral("accountPermissionReset"))->isEnabled());
        click(permissionRow(QStringLiteral("orders"))->findChild<SecondaryButton *>(QStringLiteral("accountPermissionReset")));
        QVERIFY(QTest::qWaitFor([this, put] { return f->server.requestsTo(QStringLiteral("PUT"), put).size() == 2; }));
        // A reset sends "reset" in place of "allowed", so the server returns the key to its
        // default instead of storing a new choice.
        QCOMPARE(f->server.requestsTo(QStringLiteral("PUT"), put).last().jsonObject(),
                 (QJsonObject{{QStringLiteral("permission"), QStringLiteral("orders")}, {QStringLiteral("reset"), true}}));
    }

    void managerKeysOutsideTheirSetAreLocked()
    {
        // payments is left out and orders is kept, which gives the dialog one key to lock and one
        // to leave open.
        signInManager({QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("hr.read")});
        // The accounts screen passes nothing; the dialog still holds the
        // manager to their own set.
        openPermissions(QStringLiteral("STAFF"), QStringLiteral("acc-staff-1"));
        QVERIFY(QTest::qWaitFor([] { return permissionRow(QStringLiteral("payments")) != nullptr; }));
        QCOMPARE(tagOf(QStringLiteral("payments")), QString::fromUtf8("bạn không có quyền này"));
        // A locked row stays visible but offers neither a working switch nor a reset; the held key
        // on the last line shows that the lock applies per key.
        QVERIFY(!permissionRow(QStringLiteral("payments"))->findChild<LabeledSwitch *>()->isPressEnabled());
        QVERIFY(!permissionRow(QStringLiteral("payments"))->findChild<SecondaryButton *>(QStringLiteral("accountPermissionReset")));
        QVERIFY(permissionRow(QStringLiteral("orders"))->findChild<LabeledSwitch *>()->isPressEnabled());
    }

    void profileOpensTheAccountsPermissions()
    {
        signInSampleOwner(*f, *store);
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, QSize(900, 900)));
        QWidget *context = window.get();
        ProviderContainer *c = f->container.get();
        // Started detached for the same reason as in openPermissions(): the task would otherwise
        // hold up the clicks that follow.
        runDetached([context, c]() { return showEmployeeDetailDialog(context, *c, QStringLiteral("emp-003"), {}); },
                    QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] {
            return inOpenDialogs<SecondaryButton>(QStringLiteral("employee-individual-permissions")) != nullptr;
        }));
        click(inOpenDialogs<SecondaryButton>(QStringLiteral("employee-individual-permissions")));
        QVERIFY(QTest::qWaitFor([] { return permissionRow(QStringLiteral("payments")) != nullptr; }));
        // The profile must still be open after the permissions dialog has appeared over it.
        QVERIFY(inOpenDialogs<QWidget>(QStringLiteral("employeeDetailDialog")));
    }

    void refusedPutReloadsNothing()
    {
        signInSampleOwner(*f, *store);
        // Every permission change is now refused, while the reads still work, so the dialog fills
        // with rows as usual.
        f->server.on(QStringLiteral("PUT"), QStringLiteral("/stores/{id}/staff/{accountId}/permissions"),
                     Reply::error(403, QStringLiteral("FORBIDDEN")));
        openPermissions(QStringLiteral("STAFF"), QStringLiteral("acc-staff-1"));
        QVERIFY(QTest::qWaitFor([] { return permissionRow(QStringLiteral("orders")) != nullptr; }));
        const QString get = path("/staff/acc-staff-1/permissions");
        // Taken once the rows are there, so the first load is already counted and any later read
        // would be a reload.
        const int reads = f->server.requestsTo(QStringLiteral("GET"), get).size();
        click(permissionRow(QStringLiteral("orders"))->findChild<LabeledSwitch *>());
        QVERIFY(QTest::qWaitFor([] { return !resultText().isEmpty(); }));
        QCOMPARE(f->server.requestsTo(QStringLiteral("GET"), get).size(), reads);
        // The switch has to be on again: the refused change must not remain on the screen as if it
        // had been stored.
        QVERIFY(permissionRow(QStringLiteral("orders"))->findChild<LabeledSwitch *>()->value());
        closeResultDialog();
        // Closing the message makes the switch usable again. The row is checked for null on each
        // poll in case it is being rebuilt.
        QVERIFY(QTest::qWaitFor([] {
            return permissionRow(QStringLiteral("orders")) && permissionRow(QStringLiteral("orders"))->findChild<LabeledSwitch *>()->isPressEnabled();
        }));
    }
};

QUOVEN_TEST(InvitesTest)
#include "InvitesTest.moc"
