/*
 * Shows the clock-ins to review for one date range and carries out an accept or a reject on each.
 * clockInReviewBuilder binds a list view to the range's provider; a press on a card takes a
 * ClockInDecisionPlace and starts a detached flow. The flow asks for a reason in a second dialog
 * and hands over to runClockInDecision, which sends the call, invalidates the data and shows the
 * result. Widgets and container may go during either wait, so the place is checked again after
 * each. One key, "{from}|{to}", ties the view, the retry and the reload together.
 */
#include "attendance/ui/ClockInReviewDialog.h"

#include "attendance/FlaggedClockIns.h"
#include "attendance/ReviewSentences.h"
#include "attendance/Timesheet.h"
#include "attendance/ui/FlaggedClockInCard.h"
#include "attendance/ui/RejectReasonDialog.h"
#include "attendance/ui/ReviewListDialog.h"
#include "staff/HrRepository.h"

#include "core/errors/ApiErrorBody.h"
#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/ActionPlace.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/OutcomeHost.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace quoven {

// Failed decisions are logged under this category, so they can be filtered by its name.
Q_LOGGING_CATEGORY(lcClockInReview, "attendance.review")

namespace {

// Passed to the reject dialog's field only; the accept dialog below sets no length of its own.
constexpr int kRejectReasonMaxChars = 300;

// Who asked for a decision and where its result goes: the opening screen
// (no result once it has gone) and the windows above it at the press. Ids
// only: the card that was pressed may be rebuilt by the list's reload.
using ClockInDecisionPlace = ActionPlace<QWidget>;

// The review dialog's route takes the follow-up dialogs and the result while
// it is open; the opening screen's window once it has gone.
ClockInDecisionPlace clockInDecisionPlace(QWidget *opener, QWidget *route, ProviderContainer &c)
{
    // The opener becomes the place's page, so the later page checks ask whether that screen is
    // still there. Only the host is then replaced, which puts the next dialogs over the review
    // dialog instead of the screen behind it.
    ClockInDecisionPlace place(opener, c);
    place.host = OutcomeHost(route ? route : opener);
    return place;
}

// `key` is the "{from}|{to}" of the dialog's list.
QCoro::Task<> runClockInDecision(ClockInDecisionPlace place, QString key, QString id, bool accept, QString reason)
{
    // The container is held as a plain pointer, so `alive` has to be checked before its first use
    // here and again once the call has returned.
    if (place.alive.expired())
        co_return;
    ProviderContainer *c = place.container;
    const AppLocalizations texts = appTextsOf(*c);
    // Store and repository are read before the wait, so the call stays with the store that was
    // current when the decision started, even if another is chosen meanwhile.
    const QString storeId = c->read(currentStoreIdProvider);
    const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
    // The exception is stored instead of handled in the catch, so that success and failure pass
    // through the same checks before anything is touched or shown.
    std::exception_ptr failure;
    try {
        QCoro::Task<> call = accept ? resolveFlaggedClockIn(repository, storeId, id, reason)
                                    : rejectFlaggedClockIn(repository, storeId, id, reason);
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // The write may have outlived the container. In that case there is nothing left to invalidate
    // and no texts to show.
    if (place.alive.expired())
        co_return;
    // The data is invalidated before the page check below, so a decision that went through
    // refreshes the lists even when the opening screen has gone. After a failure nothing is
    // invalidated here and the list stays as it was.
    if (!failure) {
        // The decided clock-in leaves the list; the write's app-wide refresh
        // reloads the counts that read other ranges.
        c->invalidate(flaggedClockInsProvider(key));
        // An accepted or refused shift changes every timesheet it falls in.
        c->invalidate(timesheetProvider);
    } else {
        qCInfo(lcClockInReview) << "decision failed for" << id;
    }
    // The result is tied to the opening screen and needs a window to stand on; without either one
    // the decision ends silently.
    if (!place.page || !place.host)
        co_return;
    if (failure)
        openResultDialog(place.host.widget(), texts, false, reviewDecisionFailure(failure, texts), {}, false);
    else
        openResultDialog(place.host.widget(), texts, true, std::nullopt, {}, false);
}

// The object name gives each text a fixed handle, whatever language it is shown in.
QLabel *clockInDialogText(const QString &text, const QColor &colour, const QString &name)
{
    QLabel *label = wrappedLabel(text, appFont(14), colour);
    label->setObjectName(name);
    return label;
}

// Closes with the trimmed reason (possibly "") on "Chấp nhận", with nothing
// on "Huỷ".
DialogBuilder flaggedAcceptBuilder(const AppLocalizations &texts, const QString &staffName)
{
    // The builder captures copies, because it runs when the dialog is opened and can outlast the
    // caller's arguments.
    return [texts, staffName](DialogRoute &route) -> QWidget * {
        QPointer<DialogRoute> routeGuard(&route);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        column->addWidget(clockInDialogText(
            pickText(texts, QStringLiteral("Chấp nhận ca này của ") + staffName
                                + QStringLiteral("? Giờ công KHÔNG bị sửa; hệ thống ghi lại ai chấp nhận và vì sao."),
                     QStringLiteral("Accept this clock-in for ") + staffName
                         + QStringLiteral("? Hours are NOT edited; who accepted and why is recorded.")),
            palette::ink, QStringLiteral("flaggedAcceptText")));
        AppTextField::Settings field;
        field.label = pickText(texts, QStringLiteral("Lý do chấp nhận"), QStringLiteral("Reason for accepting"));
        field.key = QStringLiteral("flaggedAcceptReason");
        field.autofocus = true;
        auto *reason = new AppTextField(std::move(field));
        column->addWidget(reason);
        // The press handler reads the field through a guarded pointer, and closes the route only
        // while both the route and the field still exist.
        QPointer<AppTextField> reasonGuard(reason);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           dismissRouteAction(routeGuard));
        cancel->setObjectName(QStringLiteral("flaggedAcceptCancel"));
        // An empty reason still closes with a value, "", and that counts as an accept. Cancelling
        // gives no value at all, and this is how acceptFlaggedFlow tells the two apart.
        auto *accept = new AccentButton(pickText(texts, QStringLiteral("Chấp nhận"), QStringLiteral("Accept")),
                                        [routeGuard, reasonGuard] {
                                            if (routeGuard && reasonGuard)
                                                routeGuard->closeWith(reasonGuard->text().trimmed());
                                        });
        accept->setObjectName(QStringLiteral("flaggedAcceptConfirm"));
        AppDialog::Settings s;
        s.content = body;
        s.actions = {cancel, accept};
        s.maxWidth = 420;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(QStringLiteral("flaggedAcceptDialog"));
        return dialog;
    };
}

// Closes with the trimmed reason on "Từ chối", which stays disabled while
// the reason is blank; with nothing on "Huỷ".
DialogBuilder flaggedRejectBuilder(const AppLocalizations &texts, const QString &staffName, bool stillOpen)
{
    RejectReasonSettings settings;
    settings.lines.append(
        {pickText(texts,
                  QStringLiteral("Từ chối ca này của ") + staffName
                      + QStringLiteral("? Giờ giấc vẫn được giữ làm bằng chứng, nhưng ca này sẽ KHÔNG được tính vào "
                                       "bảng công và bảng lương. Hệ thống ghi lại ai từ chối và vì sao."),
                  QStringLiteral("Reject this clock-in for ") + staffName
                      + QStringLiteral("? The recorded times stay as evidence, but the shift will NOT count towards "
                                       "the timesheet or payroll. Who rejected it and why is recorded.")),
         palette::ink, QStringLiteral("flaggedRejectText")});
    // The extra line appears only for a shift without a clock-out, because there a reject also
    // ends the running shift.
    if (stillOpen) {
        settings.lines.append(
            {pickText(texts,
                      QStringLiteral("Ca này đang mở — từ chối sẽ kết thúc ca ngay, và nhân viên sẽ thấy nút quay "
                                     "về \"Vào ca\"."),
                      QStringLiteral("This shift is still open — rejecting ends it now, and the employee's button "
                                     "goes back to \"Clock in\".")),
             chipToneText(ChipTone::warning), QStringLiteral("flaggedRejectOpenShift")});
    }
    settings.placeholder = pickText(texts, QStringLiteral("Ví dụ: vào ca từ nhà, chưa tới quán"),
                                    QStringLiteral("e.g. clocked in from home, never came to the shop"));
    settings.maxLength = kRejectReasonMaxChars;
    // Gives this use of the shared reject dialog its own prefix, apart from the "claimReject" of
    // the clock-out claims.
    settings.namePrefix = QStringLiteral("flaggedReject");
    return rejectReasonBuilder(texts, std::move(settings));
}

// Place, key and record are copies: the list may rebuild its cards while the question is open, and
// the card that was pressed may no longer exist by the time of the answer.
QCoro::Task<> acceptFlaggedFlow(ClockInDecisionPlace place, QString key, FlaggedClockIn record)
{
    if (!place.host)
        co_return;
    const AppLocalizations texts = appTextsOf(*place.container);
    const DialogBuilder builder = flaggedAcceptBuilder(texts, record.staffName);
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(place.host.widget(), builder);
    const std::optional<QString> reason = co_await std::move(asked);
    // Tests only whether there is an answer, not whether it is empty, since accepting needs no
    // reason. If the opening screen or the container went while the question was open, nothing is
    // sent.
    if (!reason || !place.page || place.alive.expired())
        co_return;
    QCoro::Task<> run = runClockInDecision(place, key, record.id, true, *reason);
    co_await std::move(run);
}

QCoro::Task<> rejectFlaggedFlow(ClockInDecisionPlace place, QString key, FlaggedClockIn record)
{
    if (!place.host)
        co_return;
    const AppLocalizations texts = appTextsOf(*place.container);
    // A record without a clock-out time counts as still open. This is judged from the record as it
    // was at the press.
    const DialogBuilder builder = flaggedRejectBuilder(texts, record.staffName, !record.clockOutAt.has_value());
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(place.host.widget(), builder);
    const std::optional<QString> reason = co_await std::move(asked);
    // A blank reason is refused here too, so that the rule does not rest on the dialog's disabled
    // button alone. A reason of three spaces trims to nothing and sends no call.
    if (!reason || reason->trimmed().isEmpty() || !place.page || place.alive.expired())
        co_return;
    QCoro::Task<> run = runClockInDecision(place, key, record.id, false, reason->trimmed());
    co_await std::move(run);
}

// The container is kept as a plain pointer that the view and its retry use, so it has to live for
// as long as the dialog is open. The opener is guarded because the screen may go first.
DialogBuilder clockInReviewBuilder(QPointer<QWidget> opener, ProviderContainer *c, QString key)
{
    return [opener, c, key](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        QPointer<DialogRoute> routeGuard(&route);
        AsyncViewSettings settings;
        settings.fallbackErrorText = pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
        settings.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> {
            return friendlyError(error, t);
        };
        // Invalidates this one range only, which makes the bound view load it again.
        settings.onRetry = [c, key] { c->invalidate(flaggedClockInsProvider(key)); };
        // Called for each list that the view has to show, so a reload makes new cards. It captures
        // only copies and guarded pointers, as it runs long after the outer function has returned.
        auto builder = [t, routeGuard, opener, c, key](const QList<FlaggedClockIn> &list, bool) -> QWidget * {
            if (list.isEmpty()) {
                QLabel *empty = wrappedLabel(pickText(t, QStringLiteral("Không có ca nào cần xem lại trong khoảng này."),
                                                      QStringLiteral("Nothing to review in this range.")),
                                             appFont(14), palette::muted);
                empty->setObjectName(QStringLiteral("clockInReviewEmpty"));
                return empty;
            }
            auto *column = new QWidget;
            column->setObjectName(QStringLiteral("clockInReviewList"));
            auto *rows = new QVBoxLayout(column);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(10);
            rows->addWidget(wrappedLabel(
                pickText(t,
                         QStringLiteral("Những lần vào ca hệ thống không xác minh được là đang ở quán. Xem bằng chứng "
                                        "rồi chấp nhận nếu hợp lý, hoặc từ chối để ca đó không được tính công."),
                         QStringLiteral("Clock-ins the system could not verify were at the shop. Check the evidence, "
                                        "then accept if reasonable, or reject so the shift is not paid.")),
                appFont(13), palette::muted));
            for (const FlaggedClockIn &record : list) {
                // The place is taken at the press: the route (and the window
                // under it) receive the follow-up dialogs and the result.
                const auto placeNow = [routeGuard, opener, c] {
                    return clockInDecisionPlace(opener.data(), routeGuard.data(), *c);
                };
                // The record is copied into the handler, since the loop variable is a reference
                // into a list that the next reload replaces. placeNow() runs inside the press,
                // before the detached task starts.
                auto onAccept = [placeNow, key, record] {
                    runDetached([place = placeNow(), key, record]() { return acceptFlaggedFlow(place, key, record); },
                                QStringLiteral("accept a flagged clock-in"));
                };
                auto onReject = [placeNow, key, record] {
                    runDetached([place = placeNow(), key, record]() { return rejectFlaggedFlow(place, key, record); },
                                QStringLiteral("reject a flagged clock-in"));
                };
                rows->addWidget(new FlaggedClockInCard(record, t, onAccept, onReject));
            }
            return column;
        };
        // The view starts with the provider's present value, which may still be loading; the
        // binding below then passes on every later change under the same key.
        auto *view = asyncValueView<QList<FlaggedClockIn>>(c->read(flaggedClockInsProvider(key)), builder,
                                                           loadViewSettings(t, settings));
        view->setObjectName(QStringLiteral("clockInReviewView"));
        bindAsyncValue(view, *c, flaggedClockInsProvider(key));
        auto *close = new AccentButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                       dismissRouteAction(routeGuard));
        close->setObjectName(QStringLiteral("clockInReviewClose"));
        return reviewListDialog(pickText(t, QStringLiteral("Ca cần xem lại"), QStringLiteral("Clock-ins to review")),
                                view, close, QStringLiteral("clockInReviewDialog"));
    };
}

}  // namespace

// Joins the dates into the provider key: "2025-06-02" and "2025-06-08" become
// "2025-06-02|2025-06-08". The order matters, as the same pair reversed would be another key.
DialogRoute *openClockInReviewDialog(QWidget *context, ProviderContainer &container, const QString &from,
                                     const QString &to)
{
    return openAppDialog(context, clockInReviewBuilder(context, &container, from + u'|' + to), AppDialogOptions{});
}

// Takes the dates by value, because a coroutine keeps its own copy of such parameters while a
// reference could end before the dialog closes. The dialog's result is dropped; the caller learns
// only that it has closed.
QCoro::Task<> showClockInReviewDialog(QWidget *context, ProviderContainer &container, QString from, QString to)
{
    const DialogBuilder builder = clockInReviewBuilder(context, &container, from + u'|' + to);
    QCoro::Task<QVariant> shown = showAppDialog(context, builder, AppDialogOptions{});
    co_await std::move(shown);
}

}  // namespace quoven
