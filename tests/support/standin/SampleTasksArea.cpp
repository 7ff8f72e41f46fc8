/*
 * Keeps the sample store's staff tasks in memory and serves the routes that list, create and
 * cancel them, plus a control route that ends one as the staff would. The list hangs on the store
 * and is built from the seed table when sampleTasksOf is first called; handlers and
 * finishSampleTask all go through it, so a change made by one shows in the others. A task is open
 * while CHO_NHAN or DANG_LAM and ended once XONG, KHONG_LAM_DUOC or HUY, and nothing here reopens
 * it. Creation validates the whole body before it takes an id or touches the list.
 */
#include "SampleAreas.h"
#include "SampleOrdersArea.h"
#include "SamplePositions.h"
#include "SampleStaff.h"
#include "SampleStore.h"
#include "SampleTasks.h"
#include "SampleTimePay.h"
#include "StandInServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QTimeZone>
#include <iterator>
#include <optional>
#include <variant>

namespace quoven::standin {

namespace {

// The tasks the owner (NV001) and the manager (NV002) gave the shared staff
// over the last two weeks, relative to now: every status and target kind,
// urgent and overdue ones, notes and reasons, one cancelled. Kept with the
// store so that a cancel, a new task or a finished one sticks.
class SampleTasksHolder final : public QObject
{
public:
    explicit SampleTasksHolder(QObject *parent)
        : QObject(parent)
    {
        // sampleTasksOf finds the holder by this name. The class has no Q_OBJECT macro, so a
        // search by type alone would match any QObject child of the store; the two strings must
        // stay equal.
        setObjectName(QStringLiteral("sampleTasks"));
    }
    QList<QJsonObject> tasks;  // newest first
    // Number for the next created task; sampleTasksOf moves it past the seeds.
    int nextId = 1;
};

// Converts to UTC before printing, so the text ends in "Z" whatever zone the moment came in.
QString tasksIso(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// Looks the code up in the shared staff list. An unknown code comes back as itself, so a mistyped
// seed shows the code instead of an empty name.
QString tasksNameOf(const char *code)
{
    for (const SampleStaffMember &m : sampleStaff())
        if (m.code == QLatin1StringView(code))
            return m.fullName;
    return QString::fromLatin1(code);
}

// One row of the seed table, with times as hours relative to the moment of seeding. Text that may
// hold Vietnamese is UTF-16, while codes and statuses are plain Latin-1.
struct SampleTaskSeed
{
    const char16_t *title;
    const char16_t *description;
    const char *kind;          // STAFF, SHIFT, POSITION
    // For STAFF this is a staff code that is turned into a name; for the other kinds the text is
    // shown as it stands.
    const char16_t *target;    // staff, shift or position name
    int targetDaysAgo;         // the shift's day, for SHIFT
    const char *status;
    bool urgent;
    // A row with an assignee must be at least an hour old and a finished one at least four,
    // because sampleTaskJson sets the claim 40 minutes and the end 3 hours 20 minutes after
    // creation; a younger row would get times in the future.
    int createdHoursAgo;
    // Negative values lie in the past.
    int dueHoursFromNow;       // 0: no due
    const char *assignee;      // staff code, "" for none
    const char16_t *note;
    const char *givenBy;       // NV001 or NV002
};

// Rows run from newest to oldest, the order in which the list is served, and the ids follow it:
// the first row is task-001. A row inserted in the middle therefore renumbers those after it.
// Waiting and cancelled rows name no assignee; the others do.
const SampleTaskSeed sampleTaskSeeds[] = {
    {u"Kiểm kê kho sữa tươi", u"Đếm lại hộp sữa trong tủ mát, ghi số lô sắp hết hạn.", "STAFF", u"NV003", 0,
     "CHO_NHAN", true, 3, 5, "", u"", "NV001"},
    {u"Lau kính mặt tiền", u"", "SHIFT", u"Ca sáng", 0, "DANG_LAM", false, 6, 4, "NV005", u"", "NV002"},
    {u"Thay nhãn giá món mới", u"Bảng giá trà trái cây đổi từ hôm nay.", "POSITION", u"Phục vụ", 0, "CHO_NHAN", false,
     10, 30, "", u"", "NV001"},
    {u"Nhận hàng cà phê hạt", u"NCC giao 20 kg, kiểm tra cân và hạn dùng.", "STAFF", u"NV008", 0, "DANG_LAM", true,
     26, -3, "NV008", u"", "NV002"},
    {u"Vệ sinh máy pha espresso", u"Xả nhóm pha, ngâm tay cầm, thay gioăng nếu mòn.", "POSITION", u"Pha chế", 0,
     "XONG", false, 30, -6, "NV004", u"Đã thay gioăng nhóm pha số 2.", "NV001"},
    {u"Gọi khách đặt bàn tối thứ Bảy", u"", "STAFF", u"NV003", 0, "XONG", false, 50, -40, "NV003",
     u"Khách xác nhận 12 người, 19:00.", "NV002"},
    {u"Sửa vòi nước khu rửa", u"Vòi rỉ nước từ tối qua.", "SHIFT", u"Ca chiều", 2, "KHONG_LAM_DUOC", true, 60, -50,
     "NV005", u"Cần thợ ống nước, không có đồ nghề.", "NV001"},
    {u"Chuẩn bị topping cho tuần", u"", "POSITION", u"Bếp", 0, "CHO_NHAN", false, 80, -20, "", u"", "NV002"},
    {u"In menu khuyến mãi", u"In 30 tờ A5 khuyến mãi trà sữa.", "STAFF", u"NV009", 0, "HUY", false, 100, 10, "",
     u"", "NV001"},
    {u"Dọn kho tầng trên", u"", "SHIFT", u"Ca đêm", 5, "XONG", false, 130, -110, "NV006", u"", "NV002"},
    {u"Tập huấn nhân viên mới", u"Hướng dẫn Ánh quy trình thu ngân.", "STAFF", u"NV003", 0, "DANG_LAM", false, 150,
     48, "NV003", u"", "NV001"},
    {u"Đổi bình gas bếp", u"", "POSITION", u"Phụ bếp", 0, "KHONG_LAM_DUOC", true, 200, -180, "NV010",
     u"Cửa hàng gas hết bình 12 kg.", "NV002"},
    {u"Kiểm tra đèn biển hiệu", u"Chữ Q bị nháy.", "STAFF", u"NV012", 0, "XONG", false, 240, -220, "NV012", u"",
     "NV001"},
    {u"Đặt thêm ly giấy 500 ml", u"", "SHIFT", u"Ca sáng", 9, "CHO_NHAN", false, 280, 0, "", u"", "NV002"},
    {u"Ghi nhiệt độ tủ đông", u"Ghi vào sổ hai lần mỗi ca.", "POSITION", u"Bếp", 0, "XONG", false, 320, -300,
     "NV010", u"Tủ đông ổn định −18 °C.", "NV001"},
};

// Turns a seed into the JSON the routes serve. Optional keys are left out, not sent empty, and
// index counts from 0.
QJsonObject sampleTaskJson(const SampleTaskSeed &seed, int index, const QDateTime &now)
{
    // The store's clock is a fixed UTC+7, used only to find the working day.
    const QTimeZone storeZone(7 * 3600);
    const QDateTime created = now.addSecs(-qint64(seed.createdHoursAgo) * 3600);
    const QString kind = QString::fromLatin1(seed.kind);
    const QString status = QString::fromLatin1(seed.status);
    QJsonObject task{{QStringLiteral("id"), QStringLiteral("task-%1").arg(index + 1, 3, 10, QLatin1Char('0'))},
                     {QStringLiteral("title"), QString::fromUtf16(seed.title)},
                     {QStringLiteral("description"), QString::fromUtf16(seed.description)},
                     {QStringLiteral("priority"), seed.urgent ? QStringLiteral("GAP") : QStringLiteral("THUONG")},
                     {QStringLiteral("target_kind"), kind},
                     {QStringLiteral("status"), status},
                     {QStringLiteral("created_by_name"), tasksNameOf(seed.givenBy)},
                     {QStringLiteral("created_at"), tasksIso(created)}};
    const QString target = QString::fromUtf16(seed.target);
    if (kind == u"STAFF") {
        task.insert(QStringLiteral("target_staff_name"), tasksNameOf(target.toLatin1().constData()));
    } else if (kind == u"SHIFT") {
        task.insert(QStringLiteral("target_shift_name"), target);
        // The day is counted from the store's date, not the UTC one: at 20:00 UTC on the 4th it is
        // already the 5th in the store, so 2 days ago means the 3rd.
        task.insert(QStringLiteral("target_work_date"),
                    now.toTimeZone(storeZone).date().addDays(-seed.targetDaysAgo).toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        task.insert(QStringLiteral("target_position_name"), target);
    }
    if (seed.dueHoursFromNow != 0) {
        // Due on a whole hour, as the form sets it.
        QDateTime due = now.addSecs(qint64(seed.dueHoursFromNow) * 3600);
        // Drops the minutes: at 09:47 with 5 hours to go, 14:47 becomes 14:00. The parts are
        // labelled UTC again, so now has to be passed in UTC.
        due = QDateTime(due.date(), QTime(due.time().hour(), 0), Qt::UTC);
        task.insert(QStringLiteral("due_at"), tasksIso(due));
        // Only an open task can be overdue. The coffee delivery, DANG_LAM and due 3 hours ago, is;
        // the booking call, XONG and due 40 hours ago, is not.
        const bool open = status == u"CHO_NHAN" || status == u"DANG_LAM";
        task.insert(QStringLiteral("overdue"), open && due < now);
    } else {
        task.insert(QStringLiteral("overdue"), false);
    }
    // Tests the first character, so "" means nobody has claimed the task and both keys stay away.
    if (*seed.assignee) {
        task.insert(QStringLiteral("assignee_name"), tasksNameOf(seed.assignee));
        task.insert(QStringLiteral("claimed_at"), tasksIso(created.addSecs(40 * 60)));
    }
    // HUY gets no finish time: a cancelled task was ended by the giver's side, not completed by
    // staff.
    if (status == u"XONG" || status == u"KHONG_LAM_DUOC")
        task.insert(QStringLiteral("finished_at"), tasksIso(created.addSecs(3 * 3600 + 20 * 60)));
    if (*seed.note)
        task.insert(QStringLiteral("result_note"), QString::fromUtf16(seed.note));
    if (status == u"HUY")
        task.insert(QStringLiteral("cancelled_by_name"), tasksNameOf("NV002"));
    return task;
}

// Returns the store's task list, seeding it on the first call. That call fixes the moment all
// seeded times are relative to; later calls return the same holder with its changes.
SampleTasksHolder &sampleTasksOf(SampleStore &store)
{
    if (auto *holder = store.findChild<SampleTasksHolder *>(QStringLiteral("sampleTasks"), Qt::FindDirectChildrenOnly))
        return *holder;
    // The store owns the holder as its parent, so tasks live exactly as long as the store unless
    // someone deletes the holder earlier.
    auto *holder = new SampleTasksHolder(&store);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Appending keeps the table's newest-first order.
    for (int i = 0; i < int(std::size(sampleTaskSeeds)); ++i)
        holder->tasks.append(sampleTaskJson(sampleTaskSeeds[i], i, now));
    // With the 15 seeds, the first created task becomes task-016.
    holder->nextId = int(std::size(sampleTaskSeeds)) + 1;
    return *holder;
}

// Gives a pointer into the live list, so edits through it stick. Use it before anything is added
// to the list, since that may move the elements. Null when the id is unknown.
QJsonObject *sampleTaskById(SampleStore &store, const QString &id)
{
    for (QJsonObject &task : sampleTasksOf(store).tasks) {
        if (task.value(QStringLiteral("id")).toString() == id)
            return &task;
    }
    return nullptr;
}

// The one test for whether a task may still be finished or cancelled; a new status that counts as
// open has to be added here and in sampleTaskJson.
bool isOpenSampleTask(const QJsonObject &task)
{
    const QString status = task.value(QStringLiteral("status")).toString();
    return status == u"CHO_NHAN" || status == u"DANG_LAM";
}

// Returns the refusal, or nothing when the caller may go on. In that case caller is filled, and
// the handlers use it to sign what they create or cancel.
std::optional<Reply> refuseTaskAccess(const SampleStore &store, const RecordedRequest &request,
                                      std::optional<SampleStore::Account> &caller)
{
    caller = store.accountOf(request);
    if (!caller)
        return SampleStore::unauthorized();
    const bool allowed = caller->role == u"OWNER" || caller->permissions.contains(QStringLiteral("tasks.manage"));
    // A foreign store and a missing permission get the same 403; a request without a valid account
    // has already ended in 401.
    if (request.param(QStringLiteral("id")) != caller->storeId || !allowed)
        return Reply::refusal(403, QStringLiteral("FORBIDDEN"), notAllowedWording());
    return std::nullopt;
}

// Shared by all target kinds, for an unknown target as well as an inactive one. Malformed input
// gets 400 instead.
Reply taskTargetInvalid()
{
    return Reply::refusal(422, QStringLiteral("TASK_TARGET_INVALID"),
                          {QStringLiteral("Không giao được cho người này."),
                           QStringLiteral("Target is not assignable")});
}

// The task a create body asks for, or the refusal: the target must be an
// active login, an active shift template or a position of this store.
std::variant<Reply, QJsonObject> sampleTaskFromBody(SampleStore &store, const QJsonObject &body)
{
    // A title that is missing or not a string reads as empty and is refused. The limit of 120
    // applies after trimming.
    const QString title = body.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty() || title.size() > 120)
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Cần nhập tiêu đề."), QStringLiteral("A title is required")});
    const QString kind = body.value(QStringLiteral("target_kind")).toString();
    // The result still lacks id, creator and creation time, which the POST handler adds. Any
    // priority other than "GAP" counts as "THUONG".
    QJsonObject task{{QStringLiteral("title"), title},
                     {QStringLiteral("description"), body.value(QStringLiteral("description")).toString().trimmed()},
                     {QStringLiteral("priority"),
                      body.value(QStringLiteral("priority")).toString() == u"GAP" ? QStringLiteral("GAP")
                                                                                   : QStringLiteral("THUONG")},
                     {QStringLiteral("target_kind"), kind},
                     {QStringLiteral("status"), QStringLiteral("CHO_NHAN")},
                     {QStringLiteral("overdue"), false}};
    if (kind == u"STAFF") {
        const QString id = body.value(QStringLiteral("target_staff_id")).toString();
        const SampleOrdersData *orders = sampleOrdersOf(store);
        bool found = false;
        // Without order data the loop runs over an empty list, so the target ends up refused as
        // not assignable.
        for (const QJsonObject &account : orders ? orders->staff : QList<QJsonObject>{}) {
            if (account.value(QStringLiteral("id")).toString() != id)
                continue;
            // Here a missing is_active counts as inactive; for shifts below it counts as active.
            if (!account.value(QStringLiteral("is_active")).toBool())
                return taskTargetInvalid();
            // Only the name is stored, not the id, which matches the seeded tasks.
            task.insert(QStringLiteral("target_staff_name"), account.value(QStringLiteral("full_name")));
            found = true;
        }
        if (!found)
            return taskTargetInvalid();
    } else if (kind == u"SHIFT") {
        const QString id = body.value(QStringLiteral("target_shift_id")).toString();
        // Text that is missing, malformed or no real day, such as 31 April, gives an invalid date.
        // This is checked before the shift is looked up, so a bad day answers 400 even when the
        // shift is unknown too.
        const QDate day = QDate::fromString(body.value(QStringLiteral("target_work_date")).toString(), Qt::ISODate);
        if (!day.isValid())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("Cần có ngày làm (target_work_date)."),
                                   QStringLiteral("target_work_date is required")});
        bool found = false;
        for (const QJsonValue &value : sampleTimePayOf(store).shifts) {
            const QJsonObject shift = value.toObject();
            if (shift.value(QStringLiteral("id")).toString() != id)
                continue;
            if (!shift.value(QStringLiteral("is_active")).toBool(true))
                return taskTargetInvalid();
            task.insert(QStringLiteral("target_shift_name"), shift.value(QStringLiteral("name")));
            // Written back from the parsed date, so the stored form is the same yyyy-MM-dd the
            // seeds use.
            task.insert(QStringLiteral("target_work_date"), day.toString(Qt::ISODate));
            found = true;
        }
        if (!found)
            return taskTargetInvalid();
    } else if (kind == u"POSITION") {
        const SamplePosition *position =
            samplePositionById(store, body.value(QStringLiteral("target_position_id")).toString());
        if (!position)
            return taskTargetInvalid();
        task.insert(QStringLiteral("target_position_name"), position->name);
    } else {
        return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                              {QStringLiteral("Loại đối tượng (target_kind) không hợp lệ."),
                               QStringLiteral("Unknown target_kind")});
    }
    // The due time is optional: a missing, null or non-string value reads as empty and leaves the
    // key out.
    const QString dueText = body.value(QStringLiteral("due_at")).toString();
    if (!dueText.isEmpty()) {
        const QDateTime due = QDateTime::fromString(dueText, Qt::ISODateWithMs);
        if (!due.isValid())
            return Reply::refusal(400, QStringLiteral("VALIDATION_ERROR"),
                                  {QStringLiteral("due_at không phải là một thời điểm."),
                                   QStringLiteral("due_at is not a moment")});
        // Stored in UTC like the seeds: 09:00 at +07:00 becomes 02:00Z. Text without an offset is
        // taken as this machine's local time.
        task.insert(QStringLiteral("due_at"), tasksIso(due));
    }
    return task;
}

}  // namespace

bool finishSampleTask(SampleStore &store, const QString &taskId, bool done, const QString &note)
{
    QJsonObject *task = sampleTaskById(store, taskId);
    // Checking for an open status makes a second call for the same task return false and leave the
    // first result untouched.
    if (!task || !isOpenSampleTask(*task))
        return false;
    // A finished task needs someone who did it. If nobody claimed it, the targeted staff member is
    // taken, or NV005 when the target is a shift or a position, and the claim is dated now,
    // practically together with the finish.
    if (task->value(QStringLiteral("assignee_name")).toString().isEmpty()) {
        const QString staff = task->value(QStringLiteral("target_staff_name")).toString();
        task->insert(QStringLiteral("assignee_name"), staff.isEmpty() ? tasksNameOf("NV005") : staff);
        task->insert(QStringLiteral("claimed_at"), tasksIso(QDateTime::currentDateTimeUtc()));
    }
    task->insert(QStringLiteral("status"), done ? QStringLiteral("XONG") : QStringLiteral("KHONG_LAM_DUOC"));
    task->insert(QStringLiteral("finished_at"), tasksIso(QDateTime::currentDateTimeUtc()));
    task->insert(QStringLiteral("overdue"), false);
    // An empty note adds no key, so clients see the same shape as a seeded task without a note.
    if (!note.isEmpty())
        task->insert(QStringLiteral("result_note"), note);
    return true;
}

// GET and POST of the store's tasks and the cancel, for the owner or a
// holder of "tasks.manage".
void installTasksArea(SampleStore &store)
{
    SampleStore *self = &store;
    store.on(QStringLiteral("GET"), QStringLiteral("/stores/{id}/tasks"), [self](const RecordedRequest &request) {
        std::optional<SampleStore::Account> caller;
        if (const std::optional<Reply> refused = refuseTaskAccess(*self, request, caller))
            return *refused;
        // An empty status lists everything. Otherwise the match is exact, and an unknown status
        // gives an empty list, not an error.
        const QString status = request.queryValue(QStringLiteral("status"));
        QJsonArray tasks;
        for (const QJsonObject &task : sampleTasksOf(*self).tasks) {
            if (status.isEmpty() || task.value(QStringLiteral("status")).toString() == status)
                tasks.append(task);
        }
        return Reply::json(QJsonObject{{QStringLiteral("tasks"), tasks}});
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/tasks"), [self](const RecordedRequest &request) {
        std::optional<SampleStore::Account> caller;
        if (const std::optional<Reply> refused = refuseTaskAccess(*self, request, caller))
            return *refused;
        std::variant<Reply, QJsonObject> made = sampleTaskFromBody(*self, request.jsonObject());
        // Leaving here keeps the list and the id counter unchanged, so a refused body uses up no
        // number.
        if (const Reply *refused = std::get_if<Reply>(&made))
            return *refused;
        SampleTasksHolder &holder = sampleTasksOf(*self);
        QJsonObject task = std::get<QJsonObject>(made);
        // Padded to three digits but not cut: 16 gives task-016 and 1000 gives task-1000.
        task.insert(QStringLiteral("id"), QStringLiteral("task-%1").arg(holder.nextId++, 3, 10, QLatin1Char('0')));
        task.insert(QStringLiteral("created_by_name"), caller->fullName);
        task.insert(QStringLiteral("created_at"), tasksIso(QDateTime::currentDateTimeUtc()));
        // Goes to the front to keep the newest first; pointers obtained earlier from
        // sampleTaskById are no longer valid after this.
        holder.tasks.prepend(task);
        return Reply::json(task, 201);
    });
    store.on(QStringLiteral("POST"), QStringLiteral("/stores/{id}/tasks/{taskId}/cancel"),
             [self](const RecordedRequest &request) {
                 std::optional<SampleStore::Account> caller;
                 if (const std::optional<Reply> refused = refuseTaskAccess(*self, request, caller))
                     return *refused;
                 QJsonObject *task = sampleTaskById(*self, request.param(QStringLiteral("taskId")));
                 if (!task)
                     return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                           {QStringLiteral("Không có việc này."), QStringLiteral("No such task")});
                 // The case where the staff were quicker: once finishSampleTask has ended the
                 // task, the board's cancel gets 409 here, and so does a second cancel.
                 if (!isOpenSampleTask(*task))
                     return Reply::refusal(409, QStringLiteral("TASK_NOT_AVAILABLE"),
                                           {QStringLiteral("Việc này đã kết thúc."),
                                            QStringLiteral("This task has already ended")});
                 task->insert(QStringLiteral("status"), QStringLiteral("HUY"));
                 task->insert(QStringLiteral("cancelled_by_name"), caller->fullName);
                 // The flag belongs to open tasks only, so ending one clears it.
                 task->insert(QStringLiteral("overdue"), false);
                 return Reply::json(*task);
             });
}

void installTaskControlSwitches(StandInServer &control, SampleStore &store)
{
    // The handler lives in the control server but works on the store through a plain pointer, so
    // the store must outlive any request to this route.
    SampleStore *self = &store;
    control.on(QStringLiteral("POST"), QStringLiteral("/control/finish-task/{taskId}"),
               [self](const RecordedRequest &request) {
                   const QJsonObject body = request.jsonObject();
                   // Leaving out "done", or sending something that is not a boolean, counts as
                   // done.
                   const bool done = body.value(QStringLiteral("done")).toBool(true);
                   // False covers an unknown id and an already ended task alike, so both answer
                   // 404 here, while the cancel route tells them apart with 404 and 409.
                   if (!finishSampleTask(*self, request.param(QStringLiteral("taskId")), done,
                                         body.value(QStringLiteral("note")).toString()))
                       return Reply::refusal(404, QStringLiteral("NOT_FOUND"),
                                             {QStringLiteral("Không có việc nào đang mở với mã này."),
                                              QStringLiteral("No open task with that id")});
                   return Reply::json(QJsonObject{{QStringLiteral("finished"), true}});
               });
}

}  // namespace quoven::standin
