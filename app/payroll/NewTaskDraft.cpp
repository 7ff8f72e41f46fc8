/*
 * Checks a new task draft and turns it into the JSON text of the create request. The two steps do
 * not call each other: `newTaskBodyText` checks nothing, so `newTaskDraftError` has to return none
 * first. Both trim the title, so the title that was measured is the one that is sent.
 */
#include "payroll/NewTaskDraft.h"

#include "core/net/OrderedJson.h"

#include <QJsonValue>
#include <QList>
#include <QPair>

namespace quoven {

namespace {

// Characters as the server counts them: code points, not UTF-16 units.
qsizetype codePoints(const QString &text)
{
    // An emoji outside the basic plane counts as 1 here, while `QString::size` would give 2 for
    // its surrogate pair.
    return text.toUcs4().size();
}

}  // namespace

std::optional<QString> newTaskDraftError(const NewTaskDraft &draft, const QDateTime &now,
                                         const AppLocalizations &texts)
{
    const qsizetype title = codePoints(draft.title.trimmed());
    // A title of spaces trims to length 0 and is refused; 120 characters pass and 121 do not.
    if (title == 0 || title > kTaskTitleMaxChars || codePoints(draft.description) > kTaskDescriptionMaxChars)
        return pickText(texts, QStringLiteral("Nhập tiêu đề (tối đa 120 ký tự; mô tả tối đa 2000)."),
                        QStringLiteral("Enter a title (up to 120 characters; description up to 2000)."));
    if (draft.targetId.isEmpty())
        return pickText(texts, QStringLiteral("Chọn người / ca / vị trí nhận việc."),
                        QStringLiteral("Pick who gets the task."));
    // A due equal to `now` still passes, and a draft without a due skips the check.
    if (draft.due && *draft.due < now)
        return pickText(texts, QStringLiteral("Hạn chót đã qua — chọn giờ muộn hơn."),
                        QStringLiteral("The due time has passed — pick a later one."));
    return std::nullopt;
}

QByteArray newTaskBodyText(const NewTaskDraft &draft)
{
    // A list of pairs holds the members because `QJsonObject` sorts its keys and would lose this
    // order.
    QList<QPair<QString, QJsonValue>> members{
        {QStringLiteral("title"), draft.title.trimmed()},
        {QStringLiteral("description"), draft.description.trimmed()},
        {QStringLiteral("priority"), draft.urgent ? QStringLiteral("GAP") : QStringLiteral("THUONG")},
    };
    // Without a due the key is left out, not sent as null. A due of 09:00 at UTC+7 goes out as
    // 02:00:00.000Z of the same day.
    if (draft.due)
        members.append({QStringLiteral("due_at"), draft.due->toUTC().toString(Qt::ISODateWithMs)});
    members.append({QStringLiteral("target_kind"), draft.targetKind});
    // The kind decides which key carries `targetId`; a kind other than the two tested here is sent
    // as a staff target.
    if (draft.targetKind == u"SHIFT") {
        members.append({QStringLiteral("target_shift_id"), draft.targetId});
        members.append({QStringLiteral("target_work_date"), draft.workDate.toString(QStringLiteral("yyyy-MM-dd"))});
    } else if (draft.targetKind == u"POSITION") {
        members.append({QStringLiteral("target_position_id"), draft.targetId});
    } else {
        members.append({QStringLiteral("target_staff_id"), draft.targetId});
    }
    return orderedJsonObjectText(members);
}

}  // namespace quoven
