#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quoven {

// A task given to the staff: to one member, to whoever works a shift on a
// day, or to everyone in a position. Every key may be missing; a text key
// holding anything but a text or null fails the read (and with it the list)
// with RecordParseFailure. Moments that do not parse read as none.
struct StaffTask
{
    QString id;
    QString title;
    QString description;
    QString priority = QStringLiteral("THUONG");  // "GAP" (urgent) or "THUONG"
    std::optional<QDateTime> dueAt;
    bool overdue = false;  // the server's word: the board never works lateness out itself
    QString targetKind = QStringLiteral("STAFF");  // "STAFF", "SHIFT" or "POSITION"
    QString targetStaffName;
    QString targetShiftName;
    QString targetWorkDate;  // "yyyy-MM-dd" as sent
    QString targetPositionName;
    QString status = QStringLiteral("CHO_NHAN");  // CHO_NHAN, DANG_LAM, XONG, KHONG_LAM_DUOC, HUY
    QString assigneeName;
    std::optional<QDateTime> finishedAt;
    QString resultNote;
    QString cancelledByName;

    static StaffTask fromJson(const QJsonObject &json);
    bool operator==(const StaffTask &) const = default;
};

bool isUrgentTask(const StaffTask &task);
// Waiting to be taken or in progress: the only tasks the board may cancel.
bool isOpenTask(const StaffTask &task);

// "HH:mm dd/MM": the one format of task moments (board and form), on the
// store's clock.
QString taskTimeText(const QDateTime &moment);
extern const QString taskTimeFormat;

}  // namespace quoven
