/*
 * Checks how staff tasks are read, shown and created, with no server or window involved. JSON goes
 * through StaffTask::fromJson, and the record is handed to the text functions once with the
 * Vietnamese strings and once with the English. Failures built by hand reach taskErrorMessage the
 * same way. New tasks run the other way: a NewTaskDraft is filled in, checked against a given time
 * and turned into a request body. The table-driven tests come in pairs, a _data slot laying out
 * rows and a slot of the same name that Qt Test runs for each row.
 */
#include "payroll/NewTaskDraft.h"
#include "payroll/StaffTask.h"
#include "payroll/ui/TaskTexts.h"
#include "core/net/HttpFailure.h"
#include "core/session/SignedInUser.h"
#include "support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quoven;

namespace {

// Lets a row state just the fields it cares about; whatever is left out falls to the reader's
// defaults, which readerDefaultsAndTypes pins down. A RecordParseFailure passes straight through
// to the caller.
StaffTask taskOf(const QJsonObject &json)
{
    return StaffTask::fromJson(json);
}

// Builds the failure a refused request would raise, with the code nested under "error". The
// message is a sentence that no row expects, so a taskErrorMessage that passed the server's words
// through would fail the comparison.
std::exception_ptr httpFailureWithCode(int status, const QString &code)
{
    // Thrown by value as a plain HttpFailure: make_exception_ptr keeps the static type of its
    // argument, which is what a catch clause or rethrow will see.
    HttpFailure failure;
    failure.kind = HttpFailureKind::badResponse;
    failure.status = status;
    failure.json = QJsonObject{{QStringLiteral("error"),
                                QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), QStringLiteral("Máy chủ nói vậy")}}}};
    return std::make_exception_ptr(failure);
}

// Parses the body back for checks by key. QJsonObject keeps its keys sorted, so the order sent is
// lost here and has to be checked on the raw text. Text that is not valid JSON gives an empty
// object, which then fails the size check in bodyPerKind.
QJsonObject bodyOf(const NewTaskDraft &draft)
{
    return QJsonDocument::fromJson(newTaskBodyText(draft)).object();
}

}  // namespace

// The task record, the board's texts and chips in both languages, the
// error sentences, and the new task's checks and body.
class TaskTextsTest : public QObject
{
    Q_OBJECT

    const AppLocalizations vi{AppLocalizationsVi()};
    // Test slots with columns called vi and en get locals that hide these two members, hence
    // this->vi and this->en there. targetAndPeople has no such columns and uses the bare names.
    const AppLocalizations en{AppLocalizationsEn()};

private Q_SLOTS:
    void readerDefaultsAndTypes()
    {
        // An empty object is a valid record: it reads as a waiting, normal-priority task aimed at
        // a staff member, so it counts as open and not urgent.
        const StaffTask empty = taskOf({});
        QCOMPARE(empty.status, QStringLiteral("CHO_NHAN"));
        QCOMPARE(empty.priority, QStringLiteral("THUONG"));
        QCOMPARE(empty.targetKind, QStringLiteral("STAFF"));
        QVERIFY(!isUrgentTask(empty));
        QVERIFY(isOpenTask(empty));
        // An explicit null is treated like a missing key, so the title is empty and the status
        // gets its default. A due_at string that is no date leaves dueAt unset instead of failing
        // the whole record.
        const StaffTask nulls = taskOf({{QStringLiteral("title"), QJsonValue::Null},
                                        {QStringLiteral("status"), QJsonValue::Null},
                                        {QStringLiteral("due_at"), QStringLiteral("tomorrow evening")}});
        QCOMPARE(nulls.title, QString());
        QCOMPARE(nulls.status, QStringLiteral("CHO_NHAN"));
        QVERIFY(!nulls.dueAt);
        // Compared in UTC, so the result doesn't hang on the zone in which the reader hands the
        // time back.
        const StaffTask due = taskOf({{QStringLiteral("due_at"), QStringLiteral("2026-12-16T11:00:00.000Z")}});
        QCOMPARE(due.dueAt->toUTC(), QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC));
        // A value of the wrong JSON type is refused, unlike the unreadable date string above: a
        // number for title and an object for result_note both throw.
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, taskOf({{QStringLiteral("title"), 7}}));
        QVERIFY_THROWS_EXCEPTION(RecordParseFailure, taskOf({{QStringLiteral("result_note"), QJsonObject()}}));
    }

    // Each row gives one record and its four expected texts. The values must follow the order of
    // the addColumn calls, since Qt Test matches them by position and type. An empty people text
    // means that nobody is named yet.
    void targetAndPeople_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("targetVi");
        QTest::addColumn<QString>("targetEn");
        QTest::addColumn<QString>("peopleVi");
        QTest::addColumn<QString>("peopleEn");
        QTest::newRow("shift on a day, nobody yet")
            << QJsonObject{{QStringLiteral("target_kind"), QStringLiteral("SHIFT")},
                           {QStringLiteral("target_shift_name"), QStringLiteral("sáng")},
                           {QStringLiteral("target_work_date"), QStringLiteral("2025-06-01")}}
            << "Ca sáng · 01/06" << "Shift sáng · 01/06" << "" << "";
        // The shift prefix is put before the name as it stands, so a name that already starts with
        // "Ca" shows it twice. A work date that can't be parsed appears unchanged, where
        // 2025-06-01 above became 01/06.
        QTest::newRow("shift day that is no date, on it")
            << QJsonObject{{QStringLiteral("target_kind"), QStringLiteral("SHIFT")},
                           {QStringLiteral("target_shift_name"), QStringLiteral("Ca đêm")},
                           {QStringLiteral("target_work_date"), QStringLiteral("thứ Hai")},
                           {QStringLiteral("status"), QStringLiteral("DANG_LAM")},
                           {QStringLiteral("assignee_name"), QStringLiteral("Bảo")}}
            << "Ca Ca đêm · thứ Hai" << "Shift Ca đêm · thứ Hai" << "Bảo đang làm" << "Bảo is on it";
        // 03:05 UTC is 10:05 on the pinned PC clock (UTC+7).
        QTest::newRow("position, finished")
            << QJsonObject{{QStringLiteral("target_kind"), QStringLiteral("POSITION")},
                           {QStringLiteral("target_position_name"), QStringLiteral("Pha chế")},
                           {QStringLiteral("status"), QStringLiteral("XONG")},
                           {QStringLiteral("assignee_name"), QStringLiteral("Thư")},
                           {QStringLiteral("finished_at"), QStringLiteral("2026-12-16T03:05:00Z")}}
            << "Vị trí: Pha chế" << "Position: Pha chế" << "Thư · 10:05 16/12" << "Thư · 10:05 16/12";
        // No target_kind here, so the default STAFF applies. Both an assignee and a canceller are
        // present, and for HUY the canceller is the one named.
        QTest::newRow("staff, cancelled")
            << QJsonObject{{QStringLiteral("target_staff_name"), QStringLiteral("Hà")},
                           {QStringLiteral("status"), QStringLiteral("HUY")},
                           {QStringLiteral("assignee_name"), QStringLiteral("Hà")},
                           {QStringLiteral("cancelled_by_name"), QStringLiteral("Quản")}}
            << "Nhân viên: Hà" << "Staff: Hà" << "Đã huỷ bởi Quản" << "Cancelled by Quản";
        // TEAM is not a known kind; the text falls back to the staff wording and the staff name
        // instead of showing an empty target.
        QTest::newRow("unknown kind reads as staff")
            << QJsonObject{{QStringLiteral("target_kind"), QStringLiteral("TEAM")},
                           {QStringLiteral("target_staff_name"), QStringLiteral("Long")}}
            << "Nhân viên: Long" << "Staff: Long" << "" << "";
    }
    void targetAndPeople()
    {
        // QFETCH looks a column up by the variable's name, so renaming one of these means renaming
        // its addColumn too.
        QFETCH(QJsonObject, json);
        QFETCH(QString, targetVi);
        QFETCH(QString, targetEn);
        QFETCH(QString, peopleVi);
        QFETCH(QString, peopleEn);
        const StaffTask task = taskOf(json);
        QCOMPARE(taskTargetText(task, vi), targetVi);
        QCOMPARE(taskTargetText(task, en), targetEn);
        QCOMPARE(taskPeopleText(task, vi), peopleVi);
        QCOMPARE(taskPeopleText(task, en), peopleEn);
    }

    // The status picks the label: KHONG_LAM_DUOC turns the note into a reason, XONG into a plain
    // note. An empty note gives an empty text with no label left standing alone.
    void resultNote_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("not doable") << "KHONG_LAM_DUOC" << "Hết gas" << "Lý do: Hết gas" << "Reason: Hết gas";
        QTest::newRow("done") << "XONG" << "Đã xong sớm" << "Ghi chú: Đã xong sớm" << "Note: Đã xong sớm";
        QTest::newRow("no note") << "KHONG_LAM_DUOC" << "" << "" << "";
    }
    void resultNote()
    {
        QFETCH(QString, status);
        QFETCH(QString, note);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        const StaffTask task = taskOf({{QStringLiteral("status"), status}, {QStringLiteral("result_note"), note}});
        QCOMPARE(taskResultNote(task, this->vi), vi);
        QCOMPARE(taskResultNote(task, this->en), en);
    }

    // Expected chips per record, as parallel lists: the text at position i goes with the tone at
    // position i. The status chip comes first, then overdue, then urgent.
    void chips_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("vi");
        QTest::addColumn<QStringList>("en");
        // Tones are held as ints, a list type Qt's meta-type system already knows. Both sides cast
        // from ChipTone, so reordering the enum does not break the rows.
        QTest::addColumn<QList<int>>("tones");
        const auto status = [](const char *s) { return QJsonObject{{QStringLiteral("status"), QString::fromLatin1(s)}}; };
        QTest::newRow("waiting") << status("CHO_NHAN") << QStringList{"Chờ nhận"} << QStringList{"Waiting"}
                                 << QList<int>{int(ChipTone::warning)};
        QTest::newRow("in progress") << status("DANG_LAM") << QStringList{"Đang làm"} << QStringList{"In progress"}
                                     << QList<int>{int(ChipTone::info)};
        QTest::newRow("done") << status("XONG") << QStringList{"Đã xong"} << QStringList{"Done"}
                              << QList<int>{int(ChipTone::success)};
        QTest::newRow("not doable") << status("KHONG_LAM_DUOC") << QStringList{"Không làm được"}
                                    << QStringList{"Couldn't do"} << QList<int>{int(ChipTone::destructive)};
        QTest::newRow("cancelled") << status("HUY") << QStringList{"Đã huỷ"} << QStringList{"Cancelled"}
                                   << QList<int>{int(ChipTone::neutral)};
        // A status outside the known ones gets the same chip as CHO_NHAN, in text and tone, so the
        // board still shows something for it.
        QTest::newRow("unknown status reads as waiting") << status("PAUSED") << QStringList{"Chờ nhận"}
                                                         << QStringList{"Waiting"} << QList<int>{int(ChipTone::warning)};
        // Overdue is the server's word, whatever the due says; urgent last.
        QTest::newRow("overdue and urgent")
            << QJsonObject{{QStringLiteral("status"), QStringLiteral("XONG")},
                           {QStringLiteral("overdue"), true},
                           {QStringLiteral("priority"), QStringLiteral("GAP")},
                           {QStringLiteral("due_at"), QStringLiteral("2099-01-01T00:00:00Z")}}
            << QStringList{"Đã xong", "Quá hạn", "Gấp"} << QStringList{"Done", "Overdue", "Urgent"}
            << QList<int>{int(ChipTone::success), int(ChipTone::destructive), int(ChipTone::warning)};
    }
    void chips()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, vi);
        QFETCH(QStringList, en);
        QFETCH(QList<int>, tones);
        // The texts are gathered per language, the tones from the Vietnamese pass. Comparing whole
        // lists also catches a missing chip, an extra one or a changed order.
        const StaffTask task = taskOf(json);
        QStringList viTexts, enTexts;
        QList<int> shownTones;
        for (const TaskChipFace &face : taskChipFaces(task, this->vi)) {
            viTexts << face.text;
            shownTones << int(face.tone);
        }
        for (const TaskChipFace &face : taskChipFaces(task, this->en))
            enTexts << face.text;
        QCOMPARE(viTexts, vi);
        QCOMPARE(enTexts, en);
        QCOMPARE(shownTones, tones);
    }

    // Known codes have their own sentence; other failures get the general one. A status of 0 tells
    // the test to build a failure that did not come from HTTP at all.
    void errorMessage_data()
    {
        QTest::addColumn<int>("status");  // 0: not the HTTP client's failure
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("vi");
        QTest::addColumn<QString>("en");
        QTest::newRow("target invalid") << 422 << "TASK_TARGET_INVALID"
                                        << "Không giao được cho đích này (đã nghỉ, đã tắt hoặc không thuộc quán)."
                                        << "Can't assign to this target (inactive, turned off, or not in this store).";
        QTest::newRow("not available") << 409 << "TASK_NOT_AVAILABLE" << "Việc này đã kết thúc — không huỷ được nữa."
                                       << "This task is already finished — it can no longer be cancelled.";
        // INTERNAL has no sentence of its own, so the general text is expected and not the message
        // carried in the failure.
        QTest::newRow("server error") << 500 << "INTERNAL" << "Đã có lỗi xảy ra" << "Something went wrong";
        QTest::newRow("another failure") << 0 << "" << "Đã có lỗi xảy ra" << "Something went wrong";
    }
    void errorMessage()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, vi);
        QFETCH(QString, en);
        // Status 0 is false and takes the second branch, a RecordParseFailure. It stands for a
        // reply that arrived but could not be read, and its own wording must not reach the user.
        const std::exception_ptr error = status ? httpFailureWithCode(status, code)
                                                : std::make_exception_ptr(RecordParseFailure("tasks: odd reply"));
        QCOMPARE(taskErrorMessage(error, this->vi), vi);
        QCOMPARE(taskErrorMessage(error, this->en), en);
    }

    // Checks run title and description first, then target, then due, and the first one that fails
    // gives the sentence. Several rows break more than one rule so that the order itself is
    // tested.
    void draftChecksInOrder_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("descriptionLength");
        QTest::addColumn<QString>("targetId");
        QTest::addColumn<int>("dueHoursFromNow");  // 0: no due
        QTest::addColumn<QString>("error");       // "" passes
        const QString titleError = QStringLiteral("Enter a title (up to 120 characters; description up to 2000).");
        const QString targetError = QStringLiteral("Pick who gets the task.");
        const QString dueError = QStringLiteral("The due time has passed — pick a later one.");
        // Three faults at once: a title that is blank once trimmed, no target, and a due an hour
        // ago. The title's sentence must win.
        QTest::newRow("spaces only, before the target") << "   " << 0 << "" << -1 << titleError;
        // 124 characters typed, 120 left after trimming, which is just within the limit. The
        // letter is one UTF-16 unit but three bytes in UTF-8, so a limit counted in bytes would
        // refuse it.
        QTest::newRow("120 after trimming") << QStringLiteral("  ") + QString(120, u'ệ') + QStringLiteral("  ") << 0
                                            << "acc-1" << 0 << "";
        QTest::newRow("121") << QString(121, u'a') << 0 << "acc-1" << 0 << titleError;
        QTest::newRow("description of 2000") << "Lau bàn" << 2000 << "acc-1" << 0 << "";
        // 2001 characters with a space at each end: trimming would leave 1999 and pass. The
        // refusal shows that the description, unlike the title, is counted before trimming.
        QTest::newRow("description counted as typed") << "Lau bàn" << 2001 << "acc-1" << 0 << titleError;
        QTest::newRow("no target, before the due") << "Lau bàn" << 0 << "" << -1 << targetError;
        QTest::newRow("past due") << "Lau bàn" << 0 << "acc-1" << -1 << dueError;
        QTest::newRow("later due") << "Lau bàn" << 0 << "acc-1" << 20 << "";
    }
    void draftChecksInOrder()
    {
        QFETCH(QString, title);
        QFETCH(int, descriptionLength);
        QFETCH(QString, targetId);
        QFETCH(int, dueHoursFromNow);
        QFETCH(QString, error);
        // The time is passed in and fixed, so the real clock plays no part. From 10:00, -1 gives a
        // due at 09:00 the same day, and 20 gives 06:00 the next morning.
        const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
        NewTaskDraft draft;
        draft.title = title;
        // Spaces around count toward the description's limit.
        draft.description = descriptionLength ? QStringLiteral(" ") + QString(descriptionLength - 2, u'x') + u' ' : QString();
        draft.targetId = targetId;
        // Zero leaves the draft without a due, so no row can stand for a due at exactly this
        // moment.
        if (dueHoursFromNow)
            draft.due = now.addSecs(qint64(dueHoursFromNow) * 3600);
        // No error comes back as an empty optional; value_or turns that into the empty string that
        // the passing rows expect.
        QCOMPARE(newTaskDraftError(draft, now, en).value_or(QString()), error);
    }

    // Lists the keys each kind of body must hold, in the order they are sent. When there is a due,
    // due_at stands between priority and target_kind; the id key at the end depends on the kind,
    // and a shift adds its work date.
    void bodyPerKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("staff, normal, no due")
            << "STAFF" << false << false
            << QStringList{"title", "description", "priority", "target_kind", "target_staff_id"};
        QTest::newRow("shift, urgent, due")
            << "SHIFT" << true << true
            << QStringList{"title", "description", "priority", "due_at", "target_kind", "target_shift_id",
                           "target_work_date"};
        QTest::newRow("position") << "POSITION" << false << false
                                  << QStringList{"title", "description", "priority", "target_kind", "target_position_id"};
    }
    void bodyPerKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, urgent);
        QFETCH(bool, due);
        QFETCH(QStringList, keys);
        NewTaskDraft draft;
        // The spaces must be gone from the body: the title arrives as "Lau kính", while the blank
        // description arrives as an empty string with its key still present.
        draft.title = QStringLiteral("  Lau kính  ");
        draft.description = QStringLiteral("  ");
        draft.targetKind = kind;
        draft.targetId = QStringLiteral("id-1");
        // Set for all three kinds on purpose of the check below: a staff or position body that let
        // the work date through would have one key too many.
        draft.workDate = QDate(2026, 12, 18);
        draft.urgent = urgent;
        // 18:00 on the pinned PC clock (UTC+7) goes out as 11:00 UTC.
        if (due)
            draft.due = QDateTime(QDate(2026, 12, 17), QTime(18, 0));
        const QByteArray text = newTaskBodyText(draft);
        // The keys in the order sent.
        qsizetype at = 0;
        // Each search starts where the previous key was found, so a key that stands earlier in the
        // text than its predecessor is not found and the check fails with its name. The quotes and
        // colon in the pattern keep target_kind or a value from matching by accident.
        for (const QString &key : keys) {
            const qsizetype found = text.indexOf('"' + key.toUtf8() + "\":", at);
            QVERIFY2(found >= 0, qPrintable(key));
            at = found;
        }
        // The order was checked above on the raw text; from here on values are looked up by key.
        // With all expected keys found, an equal size means there are no others.
        const QJsonObject body = bodyOf(draft);
        // No other target key, and no due without one.
        QCOMPARE(body.size(), keys.size());
        QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("Lau kính"));
        QCOMPARE(body.value(QStringLiteral("description")).toString(), QString());
        QCOMPARE(body.value(QStringLiteral("priority")).toString(), urgent ? QStringLiteral("GAP") : QStringLiteral("THUONG"));
        if (due)
            QCOMPARE(body.value(QStringLiteral("due_at")).toString(), QStringLiteral("2026-12-17T11:00:00.000Z"));
        if (kind == u"SHIFT")
            QCOMPARE(body.value(QStringLiteral("target_work_date")).toString(), QStringLiteral("2026-12-18"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output is included here, below the class
// definition it needs to see.
QUOVEN_TEST(TaskTextsTest)
#include "TaskTextsTest.moc"
