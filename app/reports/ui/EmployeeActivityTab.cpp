/*
 * Builds the activity tab of an employee's profile: employment milestones at the top, then the
 * recent activity of the employee's login or a note on why it is not shown. Both lists are async
 * views fed by providers, and a face function turns the loaded records into widgets. The
 * milestones keep one key for the life of the tab. The activity key contains the date, so
 * followActivityWindow() compares it with today's and has renewActivityWindow() replace the view
 * once the day has changed. Whether the list or a note appears is settled once, in the
 * constructor.
 */
#include "reports/ui/EmployeeActivityTab.h"

#include "reports/ActivityDescriptions.h"
#include "reports/StaffActivityProviders.h"
#include "staff/EmployeeFile.h"

#include "core/session/SessionHolder.h"
#include "core/net/RecordFields.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The caption in the EmployeeActivityTab constructor states this number in words, so the two have
// to change together.
constexpr int activityRowCap = 50;

// Only the exact code "vi" selects Vietnamese; any other language gets the English text. Both
// literals are read as UTF-8, which the Vietnamese accents need.
QString activityPick(const QString &language, const char *vi, const char *en)
{
    return QString::fromUtf8(language == u"vi" ? vi : en);
}

QLabel *mutedNote(const QString &text, const QString &key)
{
    QLabel *note = plainLabel(text, 13, 400, palette::muted);
    note->setObjectName(key);
    note->setWordWrap(true);
    return note;
}

QWidget *dotRow(const QColor &dot, QWidget *body)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(10);
    auto *mark = new QLabel;
    mark->setFixedSize(8, 8);
    // A radius of 4 is half the 8 px side, which makes the square a circle. name() leaves out the
    // alpha, so a translucent colour would come out solid.
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(dot.name()));
    line->addWidget(mark, 0, Qt::AlignTop);
    line->addWidget(body, 1);
    return row;
}

AsyncViewSettings activityViewSettings(const QString &language, std::function<void()> retry)
{
    AsyncViewSettings settings;
    settings.fallbackErrorText = activityPick(language, "Đã có lỗi xảy ra", "Something went wrong");
    // The exception is not looked at: whatever failed, the viewer reads the same general sentence
    // as the fallback.
    settings.errorText = [language](const std::exception_ptr &) -> std::optional<QString> {
        return activityPick(language, "Đã có lỗi xảy ra", "Something went wrong");
    };
    settings.onRetry = std::move(retry);
    settings.padding = 8;
    return settings;
}

QWidget *milestonesFace(const QList<EmployeeHistoryEvent> &events, const QString &language)
{
    if (events.isEmpty())
        return mutedNote(activityPick(language, "Chưa có mốc nhân sự nào", "No employment milestones yet"),
                         QStringLiteral("milestones-empty"));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const EmployeeHistoryEvent &event : events) {
        auto *body = new QWidget;
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        QLabel *title = plainLabel(milestoneTypeLabel(event.type, language) + QStringLiteral(" · ")
                                       + formatDateOrDash(event.effectiveDate),
                                   13, 700, palette::ink);
        title->setObjectName(QStringLiteral("milestone-title"));
        title->setWordWrap(true);
        lines->addWidget(title);
        QStringList pieces;
        // One filled side is enough for the arrow: with no old value and the new value "Cook" the
        // piece reads " → Cook". Only when both are empty is it left out.
        if (!event.fromValue.isEmpty() || !event.toValue.isEmpty())
            pieces << event.fromValue + QStringLiteral(" → ") + event.toValue;
        if (!event.createdByName.isEmpty())
            pieces << event.createdByName;
        if (!event.note.isEmpty())
            pieces << event.note;
        // Without any piece no label is made, so a bare milestone does not carry an empty second
        // line.
        if (!pieces.isEmpty()) {
            QLabel *detail = plainLabel(pieces.join(QStringLiteral(" · ")), 12, 400, palette::muted);
            detail->setObjectName(QStringLiteral("milestone-detail"));
            detail->setWordWrap(true);
            lines->addWidget(detail);
        }
        column->addWidget(dotRow(palette::brandTeal, body));
    }
    return box;
}

// Takes the first entries up to the cap in the order received. Nothing is sorted here, so the
// source has to deliver the entries that matter first.
QWidget *activitiesFace(const QList<StaffActivity> &activities, const QString &language)
{
    if (activities.isEmpty())
        return mutedNote(activityPick(language, "Không có hoạt động", "No activity"), QStringLiteral("activity-empty"));
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("activity-rows"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (qsizetype i = 0; i < activities.size() && i < activityRowCap; ++i) {
        const StaffActivity &activity = activities.at(i);
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("activity-row"));
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto *first = new QHBoxLayout;
        QLabel *action = plainLabel(activityActionLabel(activity.action, language), 13, 700, palette::ink);
        // An explicit minimum replaces the one the label would ask for from its text, so a long
        // action can give way in a narrow tab while the time beside it keeps its width.
        action->setMinimumWidth(20);
        first->addWidget(action, 1);
        first->addWidget(plainLabel(formatActivityTime(activity.createdAt), 12, 400, palette::muted));
        lines->addLayout(first);
        QStringList resource;
        if (!activity.resourceType.isEmpty())
            resource << resourceTypeLabel(activity.resourceType, language);
        if (!activity.resourceName.isEmpty())
            resource << activity.resourceName;
        if (!resource.isEmpty())
            lines->addWidget(plainLabel(resource.join(QStringLiteral(" · ")), 12, 400, palette::ink));
        const QString metadata = describeActivityMetadata(activity.metadata, language);
        if (!metadata.isEmpty()) {
            QLabel *details = plainLabel(metadata, 12, 400, palette::muted);
            details->setWordWrap(true);
            lines->addWidget(details);
        }
        column->addWidget(dotRow(palette::muted, body));
    }
    return box;
}

// Declared ahead because the two functions call each other: renewing starts a new follow, and the
// callbacks of a follow may renew.
void followActivityWindow(ProviderContainer &container, QWidget *host, const QString &staffId,
                          const QString &language);

// The view in `host` goes (once the call that asked is over) and the window
// of today's key takes its place.
void renewActivityWindow(ProviderContainer &container, QWidget *host, const QString &staffId,
                         const QString &language)
{
    // Deletion is deferred because the request can come from the old view's own retry button.
    // Until then the view is hidden, so it does not show beside the new one, and its name is
    // cleared, which makes the watcher in followActivityWindow() ignore it.
    for (QWidget *old : host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        old->setObjectName(QString());
        old->hide();
        old->deleteLater();
    }
    followActivityWindow(container, host, staffId, language);
}

// Shows the last 30 days of `staffId` in `host`, under the key of the day
// it is worked out on. The key is worked out again each time the list's
// state moves (a reload, a refresh of the page) and at a retry: when the
// day has turned meanwhile the view follows the new window, so a tab left
// open past midnight does not keep asking for the old one.
void followActivityWindow(ProviderContainer &container, QWidget *host, const QString &staffId,
                          const QString &language)
{
    ProviderContainer *c = &container;
    const QString key = employeeActivityKey(staffId);
    QPointer<QWidget> hostGuard(host);
    // On the same day a retry invalidates the same provider entry. After midnight that would only
    // reload the old window, so the view is replaced by one with the new key instead.
    const auto retry = [c, hostGuard, key, staffId, language] {
        if (employeeActivityKey(staffId) == key)
            c->invalidate(employeeActivityProvider(key));
        else if (hostGuard)
            renewActivityWindow(*c, hostGuard, staffId, language);
    };
    // The view starts from the value the provider holds now; the watch further down passes on the
    // later ones.
    auto *view = asyncValueView<QList<StaffActivity>>(
        container.read(employeeActivityProvider(key)),
        [language](const QList<StaffActivity> &list, bool) { return activitiesFace(list, language); },
        activityPick(language, "Thử lại", "Retry"),
        activityPick(language, "Mất kết nối. Đang thử lại…", "Connection lost. Retrying…"),
        activityViewSettings(language, retry));
    view->setObjectName(QStringLiteral("activity-view"));
    QPointer<AsyncValueView<QList<StaffActivity>>> viewGuard(view);
    watch(view, container, employeeActivityProvider(key),
          [c, hostGuard, viewGuard, key, staffId, language](const AsyncValue<QList<StaffActivity>> &value) {
              // An empty object name marks a view that is being replaced. If several notifications
              // arrive before the timer fires, only the first schedules a replacement.
              if (!viewGuard || !hostGuard || viewGuard->objectName().isEmpty())
                  return;
              // Once the day has turned, the value is dropped rather than shown, since it belongs
              // to the old window.
              if (employeeActivityKey(staffId) == key) {
                  viewGuard->setValue(value);
                  return;
              }
              // Not from inside the container's own notification: the new
              // key is read once it is over.
              viewGuard->setObjectName(QString());
              // The host is the timer's context, so the call is dropped if the host is destroyed
              // first.
              QTimer::singleShot(0, hostGuard, [c, hostGuard, staffId, language] {
                  if (hostGuard)
                      renewActivityWindow(*c, hostGuard, staffId, language);
              });
          });
    // The host must already have a layout. The view is added last, after its watch is in place.
    host->layout()->addWidget(view);
}

}  // namespace

// Codes are compared exactly, including case, so "hire" ends up at the last line like an unknown
// code.
QString milestoneTypeLabel(const QString &type, const QString &language)
{
    if (type == u"HIRE")
        return activityPick(language, "Tuyển dụng", "Hired");
    if (type == u"PROMOTION")
        return activityPick(language, "Thăng chức", "Promoted");
    if (type == u"TRANSFER")
        return activityPick(language, "Điều chuyển", "Transferred");
    if (type == u"SALARY_CHANGE")
        return activityPick(language, "Thay đổi lương", "Salary changed");
    if (type == u"TERMINATION")
        return activityPick(language, "Nghỉ việc", "Left");
    return activityPick(language, "Đổi trạng thái", "Status changed");
}

QString formatActivityTime(const QString &createdAt)
{
    const std::optional<QDateTime> moment = recordfields::parseIsoTime(createdAt);
    if (!moment)
        return QStringLiteral("—");
    return formatStoreTime(*moment, QStringLiteral("HH:mm dd/MM"));
}

// Reads the clock on each call, so the same login gets a different key after the store's midnight.
// That difference is how followActivityWindow() notices the new day.
QString employeeActivityKey(const QString &staffId)
{
    // Days the server counts are the store's, whatever the PC's zone.
    const QDate today = storeToday();
    // Both ends count, so going back 29 days covers 30: on 30 March the window runs from 1 March
    // to 30 March.
    return staffId + u'|' + activityRangeKey(formatQueryDate(today.addDays(-29)), formatQueryDate(today));
}

// The staffId is compared with the signed-in user's id, so it must be the login's id and not the
// employee record's. Holding "hr.read" without "orders" gives no access, even to the viewer's own
// login.
bool maySeeEmployeeActivity(const std::optional<SignedInUser> &user, const QStringList &permissions,
                            const QString &staffId)
{
    if (!user)
        return false;
    if (user->isOwner())
        return true;
    return permissions.contains(QStringLiteral("orders"))
        && (permissions.contains(QStringLiteral("hr.read")) || staffId == user->id);
}

EmployeeActivityTab::EmployeeActivityTab(ProviderContainer &container, const Employee &employee, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("employee-activity-tab"));
    const QString language = appTextsOf(container).localeName();
    // The retry callbacks keep this raw pointer, so the container has to outlive the tab.
    ProviderContainer *c = &container;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(activityPick(language, "Mốc nhân sự", "Employment milestones"), 14, 700, palette::ink));

    // Milestones are looked up by the employee record's id, while the activity below uses staffId,
    // the id of the login. The two are not interchangeable.
    const QString id = employee.id;
    auto *milestones = asyncValueView<QList<EmployeeHistoryEvent>>(
        container.read(employeeHistoryProvider(id)),
        [language](const QList<EmployeeHistoryEvent> &events, bool) { return milestonesFace(events, language); },
        activityPick(language, "Thử lại", "Retry"),
        activityPick(language, "Mất kết nối. Đang thử lại…", "Connection lost. Retrying…"),
        activityViewSettings(language, [c, id] { c->invalidate(employeeHistoryProvider(id)); }));
    milestones->setObjectName(QStringLiteral("milestones-view"));
    // A plain binding is enough here because this key holds no date and so does not go out of step
    // at midnight.
    bindAsyncValue(milestones, container, employeeHistoryProvider(id));
    column->addWidget(milestones);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E4ECEA; border: none;"));
    column->addWidget(divider);
    column->addWidget(plainLabel(activityPick(language, "Hoạt động gần đây", "Recent activity"), 14, 700, palette::ink));
    column->addWidget(plainLabel(activityPick(language, "30 ngày gần đây, tối đa 50 mục", "Last 30 days, up to 50 entries"),
                                 12, 400, palette::muted));

    const QString staffId = employee.staffId;
    // Checked before the permission, so that an employee without a login gets the note that
    // explains it, and no activity key is built from an empty id.
    if (staffId.isEmpty()) {
        column->addWidget(mutedNote(activityPick(language,
                                                 "Nhân viên này chưa có tài khoản đăng nhập nên hệ thống chưa ghi nhận "
                                                 "hoạt động nào.",
                                                 "This employee has no login account yet, so no activity has been "
                                                 "recorded."),
                                    QStringLiteral("activity-no-login")));
    } else if (!maySeeEmployeeActivity(container.read(signedInUserProvider).user, container.read(permissionSetProvider),
                                       staffId)) {
        column->addWidget(mutedNote(activityPick(language, "Bạn không có quyền xem hoạt động của nhân viên này.",
                                                 "You don't have permission to view this employee's activity."),
                                    QStringLiteral("activity-no-permission")));
    } else {
        // The activity view gets a host of its own so that it can be replaced without disturbing
        // the rest of the column. renewActivityWindow() removes every direct child widget of this
        // host, so nothing else should be placed in it.
        auto *activities = new QWidget;
        activities->setObjectName(QStringLiteral("activity-host"));
        auto *slot = new QVBoxLayout(activities);
        slot->setContentsMargins(0, 0, 0, 0);
        followActivityWindow(container, activities, staffId, language);
        column->addWidget(activities);
    }
    column->addStretch(1);
    fillWithChild(this, plainVerticalScroll(content, QStringLiteral("employee-activity-scroll")));
}

}  // namespace quoven
