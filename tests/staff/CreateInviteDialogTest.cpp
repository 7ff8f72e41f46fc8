/*
 * Drives the create-invite dialog through its real widgets against a sample server and checks both
 * the screen and the recorded POST requests. Three table-driven groups call the plain functions
 * behind it (request body, validity label, error sentence) and a fourth the grant count, with no
 * window. The dialog cases share one path: sign in, open the dialog, find widgets by object name,
 * click, then wait for a widget, a request or the dialog's answer. Signing in comes before
 * opening, and waits stand wherever the dialog reacts through the event loop. Each case gets a
 * fresh server, store and window.
 */
#include "core/net/NetTestKit.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "staff/InviteRepository.h"
#include "staff/ui/CreateInviteDialog.h"
#include "staff/ui/InvitePermissionsBlock.h"
#include "support/SampleOwner.h"
#include "support/SettleKit.h"
#include "support/TestRegistry.h"
#include "support/WidgetTestKit.h"
#include "support/standin/SampleInvitesArea.h"
#include "support/standin/SampleStore.h"
#include "ui/AppCheckbox.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/LabeledSwitch.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace quoven;
using namespace quoven::test;
using standin::RecordedRequest;
using standin::Reply;
using standin::SampleStore;

// The create-invite dialog against the stand-in: what it offers to whom,
// what it sends, and what a failure or an unreadable success says.
class CreateInviteDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetFixture> f;
    // Built on the server inside f, so it is declared after it: members are destroyed in reverse
    // order, and the store goes first even when cleanup() has not reset it.
    std::unique_ptr<SampleStore> store;
    std::unique_ptr<QWidget> window;
    // Empty until the dialog's coroutine finishes, then holds its result. "Still open" and "closed
    // with false" therefore stay distinct.
    std::shared_ptr<std::optional<bool>> answer;

    QString invitesPath() const { return QStringLiteral("/stores/%1/invites").arg(SampleStore::storeId()); }
    // Reads the server's own record of requests, so a test counts what was really sent rather than
    // what the form meant to send.
    QList<RecordedRequest> creates() const { return f->server.requestsTo(QStringLiteral("POST"), invitesPath()); }

    // Starts the dialog without waiting for its result, since that arrives when the dialog closes
    // and the test must act on it while open. Returns once the form can be found. A window from an
    // earlier call is replaced.
    void openDialog(QSize size = QSize(900, 900))
    {
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, size));
        QWidget *context = window.get();
        ProviderContainer *c = f->container.get();
        answer = std::make_shared<std::optional<bool>>();
        // The coroutine gets its own share of the result slot. It may finish after the test has
        // moved on or replaced the member, and the write must still land in live memory.
        const auto result = answer;
        runDetached(
            [context, c, result]() -> QCoro::Task<> { *result = co_await showCreateStaffAccountDialog(context, *c); },
            QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("createInviteForm")) != nullptr; }));
    }
    template<class T>
    static T *find(const QString &name)
    {
        // Looks the widget up afresh on each call. Parts of the form are drawn again as lists
        // arrive or choices change, so a pointer kept across a wait could be stale.
        return inOpenDialogs<T>(name);
    }
    static AppComboBox *select(const char *name) { return find<AppComboBox>(QLatin1String(name)); }
    static void choose(const char *name, const QVariant &value)
    {
        QComboBox *combo = select(name)->comboBox();
        // Picks by the stored value, not the label, so the choice does not depend on the display
        // language. A value that is not in the list gives index -1, which clears the selection
        // instead of failing here.
        combo->setCurrentIndex(combo->findData(value));
        // Lets queued reactions to the new choice run before the caller looks at the form.
        // Anything that depends on a request still needs its own wait.
        QCoreApplication::processEvents();
    }
    static QStringList itemLabels(const char *name)
    {
        QStringList labels;
        QComboBox *combo = select(name)->comboBox();
        for (int i = 0; i < combo->count(); ++i)
            labels << combo->itemText(i);
        return labels;
    }
    static void customOn()
    {
        // The checklist rows are missing until the switch has taken effect, so the "orders" row
        // serves as the sign that they are built and box() will find something.
        click(find<LabeledSwitch>(QStringLiteral("invite-custom-perms")));
        QVERIFY(QTest::qWaitFor([] { return find<QWidget>(QStringLiteral("invite-perm-orders")) != nullptr; }));
    }
    static AppCheckbox *box(const QString &key) { return find<AppCheckbox>(QStringLiteral("invite-perm-box-") + key); }
    static bool submitEnabled() { return find<AccentButton>(QStringLiteral("invite-create"))->isEnabled(); }
    void waitForPlacement()
    {
        QVERIFY(QTest::qWaitFor([] {
            // The list holds one entry before the positions arrive, so a count above 1 together
            // with an enabled box means there is a real position to choose. An account whose
            // placement is locked would never pass this wait.
            AppComboBox *position = select("invite-position");
            return position && position->comboBox()->count() > 1 && position->comboBox()->isEnabled();
        }));
    }
    void signInManager(const QStringList &permissions)
    {
        signInSampleAccount(*f, *store, SampleStore::managerEmail());
        store->account(SampleStore::managerEmail())->permissions = permissions;
        f->container->notifier(permissionSetProvider).set(permissions);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so the table-driven
    // cases also start from a fresh fixture.
    void init()
    {
        // The fixture must come first, because the store takes a reference to its server.
        f = std::make_unique<NetFixture>();
        f->clock.setNow(QDateTime::currentDateTimeUtc());
        store = std::make_unique<SampleStore>(f->server, QStringLiteral("pw"));
        store->installAll();
    }
    void cleanup()
    {
        // The form's lists (positions and their permission sets) may still be
        // loading when a case ends: let them arrive before the stand-in goes,
        // or their requests would end in failures left waiting on the clock.
        QVERIFY(settleRequests(*f));
        // The dialogs go before the window they were opened over, and the store before the fixture
        // whose server it uses: the reverse of the order in which they were made.
        deleteDialogRoutes();
        window.reset();
        store.reset();
        f.reset();
        QCoreApplication::processEvents();
    }

    void bodyKeepsTheServersOrder_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QByteArray>("body");
        // An untouched request still sends its role, an empty permissions array and 24 hours, but
        // no placement or pay keys at all. The bodies are compared as text because key order is
        // part of the check: "permissions" comes before "expires_in_hours", which QJsonObject,
        // sorting its keys, would turn round.
        QTest::newRow("default") << 0 << QByteArray(R"({"role":"STAFF","permissions":[],"expires_in_hours":24})");
        QTest::newRow("custom") << 1
                                << QByteArray(R"({"role":"MANAGER","permissions":[{"allowed":true,"permission":"reports"},)"
                                              R"({"allowed":false,"permission":"orders"}],"expires_in_hours":168})");
        // The description is expected without the spaces and line break that surround it in the
        // request, so this row covers trimming as well as the optional keys.
        QTest::newRow("placed") << 2
                                << QByteArray(R"({"role":"STAFF","permissions":[],"expires_in_hours":8,"position_id":"pos-1",)"
                                              R"("department_id":"dep-1","salary_rate":25000,"salary_mode":"HOUR",)"
                                              R"("job_description":"Pha chế ca sáng"})");
    }
    void bodyKeepsTheServersOrder()
    {
        QFETCH(int, form);
        QFETCH(QByteArray, body);
        CreateInviteRequest request;
        if (form == 1) {
            request.role = QStringLiteral("MANAGER");
            request.permissions = {{QStringLiteral("reports"), true}, {QStringLiteral("orders"), false}};
            request.expiresInHours = 168;
        } else if (form == 2) {
            // The role is left alone here, so the "STAFF" in the expected body comes from the
            // request's default.
            request.expiresInHours = 8;
            request.positionId = QStringLiteral("pos-1");
            request.departmentId = QStringLiteral("dep-1");
            request.salaryRate = 25000;
            request.salaryMode = QStringLiteral("HOUR");
            request.jobDescription = QString::fromUtf8("  Pha chế ca sáng \n");
        }
        QCOMPARE(QString::fromUtf8(createInviteBody(request)), QString::fromUtf8(body));
    }

    void validityLabels_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("1") << 1 << QString::fromUtf8("1 giờ") << QStringLiteral("1 hours");
        QTest::newRow("8") << 8 << QString::fromUtf8("8 giờ") << QStringLiteral("8 hours");
        // Whole days take over at 24 hours: 24 / 24 = 1 day, 72 / 24 = 3 and 168 / 24 = 7, while 1
        // and 8 stay in hours. The English text keeps the plural unit for 1 as well.
        QTest::newRow("24") << 24 << QString::fromUtf8("1 ngày") << QStringLiteral("1 days");
        QTest::newRow("72") << 72 << QString::fromUtf8("3 ngày") << QStringLiteral("3 days");
        QTest::newRow("168") << 168 << QString::fromUtf8("7 ngày") << QStringLiteral("7 days");
    }
    void validityLabels()
    {
        QFETCH(int, hours);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        QCOMPARE(inviteValidityLabel(hours, true), vi);
        QCOMPARE(inviteValidityLabel(hours, false), en);
    }

    void errorSentences_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("mayManage");
        // Holds the beginning of the expected sentence, so the wording after it can change freely.
        // An empty value means the general friendlyError() text is expected in full.
        QTest::addColumn<QString>("starts");
        QTest::newRow("403 without hr.write") << 403 << QString() << false << QString::fromUtf8("Bạn không có quyền quản lý mã mời");
        QTest::newRow("403 with hr.write") << 403 << QString() << true << QString();
        QTest::newRow("unknown key") << 400 << QStringLiteral("PERMISSION_UNKNOWN") << true
                                     << QString::fromUtf8("Máy chủ không nhận một quyền");
        QTest::newRow("position") << 400 << QStringLiteral("INVITE_POSITION_INVALID") << true
                                  << QString::fromUtf8("Vị trí hoặc phòng ban này không thuộc quán");
        QTest::newRow("mismatch") << 400 << QStringLiteral("INVITE_POSITION_DEPARTMENT_MISMATCH") << true
                                  << QString::fromUtf8("Vị trí này không thuộc phòng ban đang chọn");
        QTest::newRow("role") << 400 << QStringLiteral("INVITE_ROLE_INVALID") << true
                              << QString::fromUtf8("Mã mời chỉ cấp được vai trò");
        // A 4xx with an unlisted code still reads as a refusal by the server, while a 503 and a
        // missing answer share the "could not create it now" sentence.
        QTest::newRow("other 4xx") << 422 << QStringLiteral("SOMETHING") << true
                                   << QString::fromUtf8("Máy chủ từ chối yêu cầu sinh mã này");
        QTest::newRow("5xx") << 503 << QString() << true << QString::fromUtf8("Không sinh được mã mời lúc này");
        QTest::newRow("no answer") << 0 << QString() << true << QString::fromUtf8("Không sinh được mã mời lúc này");
    }
    void errorSentences()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, mayManage);
        QFETCH(QString, starts);
        HttpFailure failure;
        failure.status = status;
        // Status 0 stands for no answer at all, so that row becomes a connection error; 403, 422
        // and 503 become bad responses. The code, when a row has one, is nested as error.code in
        // the JSON body.
        failure.kind = status ? HttpFailureKind::badResponse : HttpFailureKind::connectionError;
        if (!code.isEmpty())
            failure.json = QJsonObject{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}}}};
        const std::exception_ptr error = std::make_exception_ptr(failure);
        const QString sentence = inviteErrorMessage(error, AppLocalizationsVi(), mayManage);
        // A holder of "hr.write" who is refused gets the general sentence.
        if (starts.isEmpty())
            QCOMPARE(sentence, friendlyError(error, AppLocalizationsVi()));
        else
            QVERIFY2(sentence.startsWith(starts), qPrintable(sentence));
    }

    void placedGrantCount_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("count");
        // The position allows "reports" and refuses "orders" by hand; the
        // preview holds orders, tables and self.
        QTest::newRow("defaults") << QStringList{} << false << 3;
        // Starting from the preview's three keys, the hand-made refusal removes orders and the
        // hand-made grant adds reports, which leaves tables, self and reports: 3. Ticking orders
        // brings it back, making 4.
        QTest::newRow("ticked orders adds it back") << QStringList{QStringLiteral("orders")} << true << 4;
        QTest::newRow("ticks without the custom choice count nothing") << QStringList{QStringLiteral("orders")}
                                                                      << false << 3;
        // Reports is already granted by the position, so the tick adds nothing new and the count
        // stays at 3: keys are counted as a set, not summed by source.
        QTest::newRow("ticking a granted key counts once") << QStringList{QStringLiteral("reports")} << true << 3;
    }
    void placedGrantCount()
    {
        QFETCH(QStringList, ticked);
        QFETCH(bool, custom);
        QFETCH(int, count);
        // The kitchen row differs from the reports row in its last field, which is false. It is
        // absent from the preview too, and the expected 3 shows that such a row adds no grant.
        const QList<PositionPermission> rows{{QStringLiteral("reports"), true, true},
                                             {QStringLiteral("orders"), false, true},
                                             {QStringLiteral("kitchen"), true, false}};
        const QStringList preview{QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("self")};
        const QSet<QString> chosen(ticked.cbegin(), ticked.cend());
        QCOMPARE(placedInviteGrantCount(rows, preview, chosen, custom), count);
    }

    void ownerCustomStaffCodeSendsTheNineKeys()
    {
        signInSampleOwner(*f, *store);
        openDialog();
        QCOMPARE(itemLabels("invite-role"), (QStringList{QString::fromUtf8("Nhân viên"), QString::fromUtf8("Quản lý")}));
        QCOMPARE(select("invite-ttl")->selected().toInt(), 24);
        QCOMPARE(select("invite-ttl")->comboBox()->currentText(), QString::fromUtf8("1 ngày"));
        customOn();
        // Custom permissions with nothing ticked would make a code that grants nothing, so the
        // form warns and holds the submit back until the first tick.
        QVERIFY(find<QLabel>(QStringLiteral("invite-no-perms-warning")));
        QVERIFY(!submitEnabled());
        QStringList shown;
        // Walks the whole catalogue in its own order and keeps the keys that have a row, so the
        // comparison catches a missing row as well as one that the Staff role should not offer.
        for (const QString &key : permissionCatalogue()) {
            if (find<QWidget>(QStringLiteral("invite-perm-") + key))
                shown << key;
        }
        QCOMPARE(shown, (QStringList{"orders", "orders.history", "kitchen", "tables", "payments", "menu", "inventory",
                                     "store.open_close", "self"}));
        click(box(QStringLiteral("orders")));
        QVERIFY(QTest::qWaitFor([] { return submitEnabled(); }));
        click(find<AccentButton>(QStringLiteral("invite-create")));
        QVERIFY(QTest::qWaitFor([this] { return creates().size() == 1; }));
        const QJsonArray sent = creates().first().jsonObject().value(QStringLiteral("permissions")).toArray();
        // Unticked keys are sent too, as explicit refusals: one tick gives nine entries, with
        // orders allowed and the other eight not.
        QCOMPARE(sent.size(), 9);
        for (const QJsonValue &entry : sent) {
            const QJsonObject o = entry.toObject();
            QCOMPARE(o.value(QStringLiteral("allowed")).toBool(), o.value(QStringLiteral("permission")).toString() == u"orders");
        }
        // The ready dialog follows over the window, the create dialog gone.
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QWidget>(QStringLiteral("inviteReadyDialog")) != nullptr; }));
        QVERIFY(QTest::qWaitFor([this] { return answer->has_value(); }));
        QCOMPARE(**answer, true);
        // It stays once the create dialog's closing has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogClosing(), settleTimeoutMs);
        QVERIFY(inOpenDialogs<QWidget>(QStringLiteral("inviteReadyDialog")));
        QVERIFY(!inOpenDialogs<QWidget>(QStringLiteral("createInviteForm")));
    }

    void narrowWindowKeepsTheFormInsideTheCard()
    {
        signInSampleOwner(*f, *store);
        openDialog(QSize(520, 900));
        QWidget *card = find<QWidget>(QStringLiteral("createInviteForm"));
        // The form sits somewhere inside the dialog's card, so the walk goes up through the
        // parents until it meets the AppDialog. It ends in null if there is none.
        while (card && !qobject_cast<AppDialog *>(card))
            card = card->parentWidget();
        QVERIFY(card);
        // The width is 0 until the layout has run, hence the lower bound; the upper one keeps the
        // card narrower than the 520 pixel window.
        QVERIFY(QTest::qWaitFor([card] { return card->width() > 0 && card->width() < 520; }));
        waitForPlacement();
        // The switch at the right edge of the form comes into view, not cut
        // off (the part is drawn again as the lists arrive: the one shown).
        QVERIFY(QTest::qWaitFor([card] {
            for (auto *toggle : card->findChildren<LabeledSwitch *>(QStringLiteral("invite-custom-perms"))) {
                // Both edges are measured in the card's coordinates. In a card 480 wide, the
                // switch must end at 480 or less and start beyond 240, which shows it at the right
                // edge and uncut. Hidden copies are skipped.
                if (toggle->isVisible() && toggle->mapTo(card, QPoint(toggle->width(), 0)).x() <= card->width()
                    && toggle->mapTo(card, QPoint(0, 0)).x() > card->width() / 2)
                    return true;
            }
            return false;
        }));
        QVERIFY(find<QWidget>(QStringLiteral("createInviteForm"))->width() < card->width());
    }

    void roleSwitchDropsKeysTheStaffRoleCannotCarry()
    {
        signInSampleOwner(*f, *store);
        openDialog();
        choose("invite-role", QStringLiteral("MANAGER"));
        customOn();
        click(box(QStringLiteral("reports")));
        click(box(QStringLiteral("orders")));
        // The tick on reports must be in place before the role changes, or its later absence would
        // prove nothing. The box is checked for null first because the rows may be redrawn during
        // the wait.
        QVERIFY(QTest::qWaitFor([] { return box(QStringLiteral("reports")) && box(QStringLiteral("reports"))->value(); }));
        choose("invite-role", QStringLiteral("STAFF"));
        QVERIFY(QTest::qWaitFor([] { return !find<QWidget>(QStringLiteral("invite-perm-reports")); }));
        // Orders is offered to both roles, so its tick survives the switch while reports is
        // dropped: two ticks become the one that the label counts.
        QVERIFY(box(QStringLiteral("orders"))->value());
        QVERIFY(find<QLabel>(QStringLiteral("invite-grants-exact"))->text().endsWith(QString::fromUtf8("(1 quyền)")));
    }

    void halfFilledPayBlocksTheSubmit()
    {
        signInSampleOwner(*f, *store);
        openDialog();
        auto *amount = find<AppTextField>(QStringLiteral("invite-salary"));
        amount->lineEdit()->setFocus();
        // Typed key by key, so the field's live grouping is exercised: 25000 shows as 25.000. The
        // request further down must still carry the plain number.
        QTest::keyClicks(amount->lineEdit(), QStringLiteral("25000"));
        QCOMPARE(amount->text(), QStringLiteral("25.000"));
        QVERIFY(find<QLabel>(QStringLiteral("invite-salary-hint"))->property("warning").toBool());
        // An amount without its unit is ambiguous, so the submit stays off until a salary mode is
        // chosen. Choosing HOUR clears the warning and the block together.
        QVERIFY(!submitEnabled());
        choose("invite-salary-mode", QStringLiteral("HOUR"));
        QVERIFY(!find<QLabel>(QStringLiteral("invite-salary-hint"))->property("warning").toBool());
        QVERIFY(submitEnabled());
        click(find<AccentButton>(QStringLiteral("invite-create")));
        QVERIFY(QTest::qWaitFor([this] { return creates().size() == 1; }));
        const QJsonObject body = creates().first().jsonObject();
        QCOMPARE(body.value(QStringLiteral("salary_rate")).toInteger(), 25000);
        QCOMPARE(body.value(QStringLiteral("salary_mode")).toString(), QStringLiteral("HOUR"));
        QCOMPARE(body.value(QStringLiteral("permissions")).toArray(), QJsonArray());
    }

    void placementFollowsDepartmentAndCountsGrants()
    {
        signInSampleOwner(*f, *store);
        openDialog();
        waitForPlacement();
        choose("invite-position", QStringLiteral("pos-thu-ngan"));
        // Choosing a position fills in the department it belongs to.
        QVERIFY(QTest::qWaitFor([] { return select("invite-department")->selected() == QStringLiteral("dep-thu-ngan"); }));
        QVERIFY(QTest::qWaitFor([] { return find<QLabel>(QStringLiteral("invite-grants-count")) != nullptr; }));
        // The cashier's own payments and order history over the Staff preview
        // (orders, tables, kitchen, self).
        QCOMPARE(find<QLabel>(QStringLiteral("invite-grants-count"))->text(),
                 QString::fromUtf8("6 quyền (đã gộp quyền của vị trí)"));
        // With a position chosen, ticks can add to its permissions but not take any away, and the
        // switch's label changes to say so.
        QVERIFY(find<QLabel>(QStringLiteral("invite-add-only-note")));
        QCOMPARE(find<QLabel>(QStringLiteral("invite-custom-perms-label"))->text(), QString::fromUtf8("Cấp thêm quyền"));
        // The cashier position belongs to another department, so choosing this one must clear it
        // instead of sending a pair that does not match.
        choose("invite-department", QStringLiteral("dep-bep"));
        QVERIFY(QTest::qWaitFor([] { return select("invite-position")->selected().toString().isEmpty(); }));
    }

    void managerIsHeldToTheirOwnSet()
    {
        signInManager({QStringLiteral("orders"), QStringLiteral("tables"), QStringLiteral("hr.read"),
                       QStringLiteral("hr.write")});
        openDialog();
        QCOMPARE(itemLabels("invite-role"), QStringList{QString::fromUtf8("Nhân viên")});
        QVERIFY(openDialogShows(QString::fromUtf8("Chỉ chủ quán phát được mã cho vai trò Quản lý.")));
        customOn();
        // Payments is not in this manager's set: its row stays visible with a note, but the box
        // cannot be pressed. Orders is held, so it can be granted on.
        QVERIFY(find<QLabel>(QStringLiteral("invite-perm-not-held-payments")));
        QVERIFY(!box(QStringLiteral("payments"))->isPressEnabled());
        QVERIFY(box(QStringLiteral("orders"))->isPressEnabled());
        // Every position of the sample grants more than this manager holds.
        waitForPlacement();
        QVERIFY(itemLabels("invite-position").at(1).endsWith(QString::fromUtf8(" · vượt quyền của bạn")));
        // The entry can be picked from the list, but the form must go back to no position, since a
        // placement may not grant more than the manager holds.
        choose("invite-position", QStringLiteral("pos-thu-ngan"));
        QTRY_VERIFY_WITH_TIMEOUT(select("invite-position")->selected().toString().isEmpty(), settleTimeoutMs);
    }

    void unknownSetLocksChecklistAndPlacement()
    {
        // With an empty set there is nothing the manager could pass on, so even orders is locked
        // and the position list ends up disabled. For that reason waitForPlacement() cannot be
        // used here.
        signInManager({});
        openDialog();
        customOn();
        QVERIFY(!box(QStringLiteral("orders"))->isPressEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!select("invite-position")->comboBox()->isEnabled(), settleTimeoutMs);
    }

    void refusedCreateKeepsTheFormAndSaysWhy()
    {
        // This manager has hr.read but not hr.write, so the message must be the sentence that
        // errorSentences_data() expects for a 403 without that right.
        signInManager({QStringLiteral("orders"), QStringLiteral("hr.read")});
        openDialog();
        click(find<AccentButton>(QStringLiteral("invite-create")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QLabel>(QStringLiteral("resultMessage")) != nullptr; }));
        QVERIFY(inOpenDialogs<QLabel>(QStringLiteral("resultMessage"))->text().startsWith(
            QString::fromUtf8("Bạn không có quyền quản lý mã mời")));
        QVERIFY(find<QWidget>(QStringLiteral("createInviteForm")));
        // The submit has to come back on after the refusal, or the form would be left open with no
        // way to try again.
        QVERIFY(submitEnabled());
    }

    void tooLongDescriptionSendsNothing()
    {
        signInSampleOwner(*f, *store);
        openDialog();
        find<AppTextField>(QStringLiteral("invite-jobdesc"))->setText(QString(4001, u'a'));
        click(find<AccentButton>(QStringLiteral("invite-create")));
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QLabel>(QStringLiteral("resultMessage")) != nullptr; }));
        // No recorded request right after the message could also mean one still on its way, so a
        // full exchange with the server comes before the check that nothing was sent.
        QVERIFY(roundTrip(*f));
        QVERIFY(creates().isEmpty());
    }

    void unreadableSuccessCountsAsCreated()
    {
        // The server makes the code, then answers with a body that is not
        // JSON: the code is live, so the dialog must not invite a retry.
        signInSampleOwner(*f, *store);
        int made = 0;
        SampleStore *sample = store.get();
        // Registered after installAll() so that it answers in place of the store's own route. It
        // still creates the invite in the sample data and spoils just the reply, so a later list
        // can show the code.
        f->server.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/invites"), [&made, sample](const RecordedRequest &request) {
            if (standin::createSampleInvite(*sample, request).status == 201)
                ++made;
            return Reply::raw(QByteArrayLiteral("<html>ok</html>"), QByteArrayLiteral("text/html"), 201);
        });
        // Taken before the dialog opens, so the wait at the end asks for at least one list request
        // beyond those already made.
        const int listsBefore = f->server.requestsTo(QStringLiteral("GET"), invitesPath()).size();
        window = std::make_unique<QWidget>();
        QVERIFY(showWindow(*window, QSize(900, 900)));
        // Keeps the invite list in use while the dialog works, as a screen showing it would.
        const Subscription watching = f->container->listen(invitesProvider(QStringLiteral("all")), [](const auto &) {}, true);
        openDialog();
        click(find<AccentButton>(QStringLiteral("invite-create")));
        QVERIFY(QTest::qWaitFor([this] { return answer->has_value(); }));
        QCOMPARE(**answer, true);
        // Exactly one creation: a silent second attempt after the unreadable reply would leave two
        // live codes.
        QCOMPARE(made, 1);
        QVERIFY(QTest::qWaitFor([] { return inOpenDialogs<QLabel>(QStringLiteral("resultMessage")) != nullptr; }));
        const QString said = inOpenDialogs<QLabel>(QStringLiteral("resultMessage"))->text();
        QVERIFY2(said.startsWith(QString::fromUtf8("Mã mời đã được tạo")), qPrintable(said));
        QVERIFY(!said.contains(QString::fromUtf8("Không sinh được")));
        QTRY_VERIFY_WITH_TIMEOUT(!dialogClosing(), settleTimeoutMs);
        QVERIFY(inOpenDialogs<QLabel>(QStringLiteral("resultMessage")));
        // The reload lists the new code under the open ones, where it can be revoked.
        QVERIFY(QTest::qWaitFor([this, listsBefore] {
            // Three things must hold at once: a further list request, fresh data, and the new id
            // among the open invites. A list loaded before the creation passes the first two but
            // lacks the id, so the wait goes on until the reload.
            if (f->server.requestsTo(QStringLiteral("GET"), invitesPath()).size() <= listsBefore)
                return false;
            const AsyncValue<QList<Invite>> invites = f->container->read(invitesProvider(QStringLiteral("all")));
            if (!invites.hasFreshData())
                return false;
            for (const Invite &invite : openInvitesOf(*invites.value))
                if (invite.id == u"inv-new-1")
                    return true;
            return false;
        }));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in a .cpp file here.
// Without it the meta-object that lets Qt Test find the private slots would not be built in.
QUOVEN_TEST(CreateInviteDialogTest)
#include "CreateInviteDialogTest.moc"
