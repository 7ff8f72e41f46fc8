#include "attendance/ui/LeaveDecision.h"

#include "attendance/LeaveWrites.h"
#include "attendance/ui/LeaveTexts.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/OutcomeHost.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quoven {

Q_LOGGING_CATEGORY(lcLeave, "attendance.leave")

namespace {

QString leaveDetailLine(const LeaveRequest &request, const AppLocalizations &texts)
{
    return leaveDateRangeText(request.fromDate, request.toDate) + QStringLiteral(" · ")
           + leaveDaysText(request.days, texts);
}

QCoro::Task<> sendLeaveDecision(OutcomeHost host, ProviderContainer *container, std::weak_ptr<bool> alive,
                                AppLocalizations texts, QString requestId, bool approve, QString note)
{
    std::exception_ptr failure;
    try {
        const QString storeId = container->read(currentStoreIdProvider);
        const std::shared_ptr<HrRepository> repository = container->read(hrRepositoryProvider);
        if (approve) {
            QCoro::Task<> sent = approveLeaveRequest(repository, storeId, requestId);
            co_await std::move(sent);
        } else {
            QCoro::Task<> sent = rejectLeaveRequest(repository, storeId, requestId, note);
            co_await std::move(sent);
        }
        if (!alive.expired())
            container->invalidate(leaveRequestsProvider(QString()));
    } catch (...) {
        failure = std::current_exception();
        qCInfo(lcLeave) << "leave decision failed for" << requestId;
    }
    if (alive.expired() || !host)
        co_return;
    if (!failure) {
        QCoro::Task<> shown = showResultDialog(host.widget(), texts, true);
        co_await std::move(shown);
    } else {
        QCoro::Task<> shown = showResultDialog(host.widget(), texts, false, friendlyError(failure, texts));
        co_await std::move(shown);
    }
}

}  // namespace

QWidget *buildReasonPromptDialog(DialogRoute &route, const AppLocalizations &texts, const QString &subject,
                                 const QString &detail)
{
    QPointer<DialogRoute> routeGuard(&route);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QLabel *subjectLine = plainLabel(subject + QStringLiteral(" · ") + detail, 13, 400, palette::muted);
    subjectLine->setObjectName(QStringLiteral("leaveRejectSubject"));
    subjectLine->setWordWrap(true);
    column->addWidget(subjectLine);

    auto *confirm = new AccentButton(pickText(texts, QStringLiteral("Từ chối"), QStringLiteral("Reject")));
    confirm->setObjectName(QStringLiteral("leaveRejectConfirm"));
    QPointer<AccentButton> confirmGuard(confirm);
    QLabel *counter = plainLabel(QStringLiteral("0/300"), 12, 400, palette::muted);
    counter->setObjectName(QStringLiteral("leaveRejectCounter"));
    QPointer<QLabel> counterGuard(counter);
    auto reason = std::make_shared<QString>();
    auto field = std::make_shared<QPointer<AppTextField>>();

    AppTextField::Settings settings;
    settings.label = pickText(texts, QStringLiteral("Lý do từ chối"), QStringLiteral("Rejection reason"));
    settings.placeholder =
        pickText(texts, QStringLiteral("Vì sao đơn này không được duyệt?"), QStringLiteral("Why is this request not approved?"));
    settings.key = QStringLiteral("leaveRejectReason");
    settings.maxLines = 3;
    settings.minLines = 3;
    settings.autofocus = true;
    settings.onChanged = [routeGuard, confirmGuard, counterGuard, reason, field](const QString &text) {
        // Typing past the limit is refused and a paste is cut to fit, by
        // user-perceived characters so that no accent is split off.
        const QString kept = firstCharacters(text, kLeaveRejectReasonMaxChars);
        if (kept.size() < text.size() && *field) {
            if (QPlainTextEdit *edit = (*field)->plainTextEdit()) {
                edit->setPlainText(kept);
                edit->moveCursor(QTextCursor::End);
                return;  // the cut text comes back through here
            }
        }
        *reason = text.trimmed();
        if (counterGuard)
            counterGuard->setText(QString::number(text.toUcs4().size()) + u'/'
                                  + QString::number(kLeaveRejectReasonMaxChars));
        if (!confirmGuard)
            return;
        if (reason->isEmpty()) {
            confirmGuard->setOnPressed({});
            return;
        }
        confirmGuard->setOnPressed([routeGuard, reason] {
            if (routeGuard && !reason->isEmpty())
                routeGuard->closeWith(*reason);
        });
    };
    auto *input = new AppTextField(std::move(settings));
    *field = input;
    column->addWidget(input);
    auto *note = new QHBoxLayout;
    note->setSpacing(8);
    QLabel *required = plainLabel(pickText(texts, QStringLiteral("Bắt buộc. Nhân viên sẽ đọc lý do này trong thông báo."),
                                           QStringLiteral("Required. The employee reads this in their notification.")),
                                  12, 400, palette::muted);
    required->setWordWrap(true);
    note->addWidget(required, 1);
    note->addWidget(counter, 0, Qt::AlignTop);
    column->addLayout(note);
    confirm->setOnPressed({});

    auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                       dismissRouteAction(routeGuard));
    cancel->setObjectName(QStringLiteral("leaveRejectCancel"));
    AppDialog::Settings s;
    s.title = pickText(texts, QStringLiteral("Từ chối đơn nghỉ"), QStringLiteral("Reject leave request"));
    s.content = body;
    s.actions = {cancel, confirm};
    s.maxWidth = 440;
    auto *dialog = new AppDialog(std::move(s));
    dialog->setObjectName(QStringLiteral("leaveRejectDialog"));
    return dialog;
}

QCoro::Task<std::optional<QString>> askLeaveRejectReason(QWidget *context, AppLocalizations texts, QString name,
                                                         QString detail)
{
    const DialogBuilder builder = [texts, name, detail](DialogRoute &route) -> QWidget * {
        return buildReasonPromptDialog(route, texts, name, detail);
    };
    AppDialogOptions options;
    options.barrierDismissible = false;
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(context, builder, options);
    const std::optional<QString> reason = co_await std::move(asked);
    if (!reason || reason->trimmed().isEmpty())
        co_return std::nullopt;
    co_return reason->trimmed();
}

QCoro::Task<> decideLeaveRequest(QWidget *context, ProviderContainer &container, LeaveRequest request, bool approve)
{
    const QPointer<QWidget> page(context);
    ProviderContainer *c = &container;
    const std::weak_ptr<bool> alive = container.aliveToken();
    const AppLocalizations texts = appTextsOf(container);
    const OutcomeHost host(context);
    QString note;
    if (approve) {
        const QString days = formatDayCount(request.days);
        const QString title =
            pickText(texts, QStringLiteral("Duyệt đơn nghỉ ") + days + QStringLiteral(" ngày của ") + request.employeeName + u'?',
                     QStringLiteral("Approve ") + request.employeeName + QStringLiteral("'s ") + days
                         + QStringLiteral("-day leave?"));
        QCoro::Task<bool> asked = showConfirmDialog(context, texts, pickText(texts, QStringLiteral("Duyệt"), QStringLiteral("Approve")),
                                                    title, std::nullopt, false);
        const bool yes = co_await std::move(asked);
        if (!yes)
            co_return;
    } else {
        QCoro::Task<std::optional<QString>> asked =
            askLeaveRejectReason(context, texts, request.employeeName, leaveDetailLine(request, texts));
        const std::optional<QString> reason = co_await std::move(asked);
        if (!reason)
            co_return;
        note = *reason;
    }
    if (!page || alive.expired())
        co_return;
    QCoro::Task<> sent = sendLeaveDecision(host, c, alive, texts, request.id, approve, note);
    co_await std::move(sent);
}

void startLeaveDecision(QWidget *context, ProviderContainer &container, const LeaveRequest &request, bool approve)
{
    const QPointer<QWidget> from(context);
    ProviderContainer *c = &container;
    runDetached(
        [from, c, request, approve]() -> QCoro::Task<> {
            if (!from)
                return []() -> QCoro::Task<> { co_return; }();
            return decideLeaveRequest(from.data(), *c, request, approve);
        },
        QStringLiteral("[attendance] duyệt đơn nghỉ"));
}

}  // namespace quoven
