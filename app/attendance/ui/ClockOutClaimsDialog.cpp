/*
 * Lists the clock-out times that staff have claimed for one date range and lets each be approved
 * or rejected. clockOutClaimsBuilder binds the list to its provider and gives each row two
 * handlers: approval goes straight to runClaimDecision, while rejection first asks for a reason in
 * rejectClaimFlow. runClaimDecision sends the call, reloads the claims and reports the outcome
 * over the dialog. The decisions run detached and may outlive the dialog, so they carry an id and
 * a ClaimDecisionPlace instead of pointers to a row, and check that place after every wait.
 */
#include "attendance/ui/ClockOutClaimsDialog.h"

#include "attendance/ClockOutClaims.h"
#include "attendance/ReviewSentences.h"
#include "attendance/ui/RejectReasonDialog.h"
#include "attendance/ui/ReviewListDialog.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "ui/AppCard.h"
#include "ui/ActionPlace.h"
#include "ui/AppDialog.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/OutcomeHost.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace quoven {

// Used for decisions that fail; the category name lets them be filtered from the rest of the log.
Q_LOGGING_CATEGORY(lcClaims, "attendance.claims")

namespace {

// Where a claim decision reports: the claims dialog (no result once it has
// closed) and the windows under it. Ids only: a reload rebuilds the rows.
using ClaimDecisionPlace = ActionPlace<DialogRoute>;

// The optional reason also selects the action: no value approves the claim, a value rejects it
// with that text. An empty text would therefore still reject, which is why rejectClaimFlow stops
// blank ones beforehand.
QCoro::Task<> runClaimDecision(ClaimDecisionPlace place, QString id, std::optional<QString> rejectReason)
{
    // `alive` guards the plain container pointer, so it comes before the first read and is
    // repeated after the call.
    if (place.alive.expired())
        co_return;
    ProviderContainer *c = place.container;
    const AppLocalizations texts = appTextsOf(*c);
    const QString storeId = c->read(currentStoreIdProvider);
    const std::shared_ptr<HrRepository> repository = c->read(hrRepositoryProvider);
    // Kept for after the catch, because the reload, the log line and the message each depend on
    // which failure it was.
    std::exception_ptr failure;
    try {
        QCoro::Task<> call = rejectReason ? rejectClockOutClaim(repository, storeId, id, *rejectReason)
                                          : approveClockOutClaim(repository, storeId, id);
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (place.alive.expired())
        co_return;
    // Stays empty after a success, and also when the failure carries no error code from the
    // server; the log then says "(no answer)".
    const std::optional<QString> code = failure ? answeredErrorCode(failure) : std::nullopt;
    // Whatever the server said, and also when no answer came (a time-out, a
    // lost connection: the decision may have landed all the same), the claims
    // it holds may have changed (also a claim decided elsewhere): every range
    // reloads.
    if (!failure || isHttpClientFailure(failure))
        c->invalidate(clockOutClaimsProvider);
    if (failure)
        qCInfo(lcClaims) << "claim decision failed for" << id << (code ? *code : QStringLiteral("(no answer)"));
    // A dialog the owner has closed is gone for the outcome, also while its
    // closing still plays and the route is not yet deleted.
    if (!place.page || place.page->isClosing() || !place.host)
        co_return;
    // Three outcomes: done, already handled by someone else, and failed. The second is shown as a
    // success with its own sentence, because the claim is settled and there is nothing to try
    // again. A failure without a code never equals the text compared here and so ends in the last
    // branch.
    if (!failure) {
        openResultDialog(place.host.widget(), texts, true, std::nullopt, {}, false);
    } else if (code == QStringLiteral("ATTENDANCE_CLAIM_NOT_PENDING")) {
        openResultDialog(place.host.widget(), texts, true,
                         pickText(texts,
                                  QStringLiteral("Lời khai này vừa được người khác xử lý — danh sách đã làm mới."),
                                  QStringLiteral("Someone else just handled this claim — the list has been refreshed.")),
                         {}, false);
    } else {
        openResultDialog(place.host.widget(), texts, false, reviewDecisionFailure(failure, texts), {}, false);
    }
}

// Supplies the warning, the example and the name prefix for the shared reject dialog. It needs
// nothing from the claim itself, as the text is the same for all of them.
DialogBuilder claimRejectBuilder(const AppLocalizations &texts)
{
    RejectReasonSettings settings;
    settings.lines.append({pickText(texts,
                                    QStringLiteral("Từ chối thì giờ ra giữ nguyên số máy đoán, tức lấy đi phần công "
                                                   "người này khai. Họ đọc được lý do bạn viết."),
                                    QStringLiteral("Rejecting keeps the system-guessed clock-out, which takes away the "
                                                   "time this person claimed. They will read your reason.")),
                           palette::ink, QStringLiteral("claimRejectText")});
    settings.placeholder = pickText(texts, QStringLiteral("Ví dụ: quán đóng cửa lúc 22:00, không có việc sau đó"),
                                    QStringLiteral("e.g. the shop closed at 22:00"));
    settings.namePrefix = QStringLiteral("claimReject");
    return rejectReasonBuilder(texts, std::move(settings));
}

// Asks for the reason and passes it on. The claim's row may be rebuilt during the question, so
// only its id is carried across the wait.
QCoro::Task<> rejectClaimFlow(ClaimDecisionPlace place, QString id)
{
    if (!place.host)
        co_return;
    const AppLocalizations texts = appTextsOf(*place.container);
    const DialogBuilder builder = claimRejectBuilder(texts);
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(place.host.widget(), builder);
    const std::optional<QString> reason = co_await std::move(asked);
    // Cancelled, blank, dialog gone or container gone: each of these ends the flow before any call
    // is made, and the claim stays as it is.
    if (!reason || reason->trimmed().isEmpty() || !place.page || place.alive.expired())
        co_return;
    QCoro::Task<> run = runClaimDecision(place, id, reason->trimmed());
    co_await std::move(run);
}

// A missing time becomes a dash, so the row keeps its "guess → claim" form even when one side is
// absent: "— → 22:30".
QString claimClockText(const std::optional<QDateTime> &moment)
{
    return moment ? formatStoreTime(*moment, QStringLiteral("HH:mm")) : QStringLiteral("—");
}

// The size and weight given to plainLabel are only placeholders, as setFont replaces them with the
// caller's font on the next line.
QLabel *claimLabel(const QString &text, const QFont &font, const QColor &colour, const QString &name)
{
    QLabel *label = plainLabel(text, 13, 400, colour);
    label->setFont(font);
    label->setObjectName(name);
    return label;
}

// Builds one card from the claim and keeps no reference to it. What the buttons do is left to the
// two callbacks, which are moved into them.
QWidget *claimRow(const AppLocalizations &texts, const ClockOutClaim &claim, std::function<void()> onApprove,
                  std::function<void()> onReject)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    // The name takes the width that is left and is shortened when it does not fit, so the date
    // beside it remains readable.
    auto *name = new ElidedLabel(claim.staffName, appFont(15, 700), palette::ink);
    name->setObjectName(QStringLiteral("claimName"));
    top->addWidget(name, 1);
    top->addWidget(claimLabel(claim.workDate, appFont(13), palette::muted, QStringLiteral("claimDate")));
    column->addLayout(top);
    auto *times = new QHBoxLayout;
    times->setSpacing(8);
    times->addWidget(claimLabel(claimClockText(claim.guessedClockOutAt), appFont(14), palette::muted,
                                QStringLiteral("claimGuessed")));
    times->addWidget(claimLabel(QStringLiteral("→"), appFont(14), palette::muted, QStringLiteral("claimArrow")));
    times->addWidget(claimLabel(claimClockText(claim.claimedClockOutAt), appFont(14, 700), palette::ink,
                                QStringLiteral("claimClaimed")));
    // Claimed minus guessed, so a positive number is time the person asks to have added: 540
    // against 480 minutes gives 60. Overtime has its own difference in the text, while the chip's
    // tone follows the worked minutes alone.
    const qint64 delta = claim.claimedMinutes - claim.guessedMinutes;
    auto *chip = new StatusChip(claimDeltaText(texts, delta, claim.claimedOtMinutes - claim.guessedOtMinutes),
                                claimDeltaTone(delta));
    chip->setObjectName(QStringLiteral("claimDelta"));
    times->addWidget(chip);
    times->addStretch(1);
    column->addLayout(times);
    // Without a reason no label is added, which also avoids an empty line and its spacing in the
    // card.
    if (!claim.claimReason.isEmpty()) {
        QLabel *reason = wrappedLabel(claim.claimReason, appFont(13), palette::ink);
        reason->setObjectName(QStringLiteral("claimReason"));
        column->addWidget(reason);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *reject = new SecondaryButton(pickText(texts, QStringLiteral("Từ chối"), QStringLiteral("Reject")),
                                       std::move(onReject));
    reject->setObjectName(QStringLiteral("claimReject"));
    auto *approve = new AccentButton(pickText(texts, QStringLiteral("Duyệt"), QStringLiteral("Approve")),
                                     std::move(onApprove));
    approve->setObjectName(QStringLiteral("claimApprove"));
    buttons->addWidget(reject);
    buttons->addWidget(approve);
    column->addLayout(buttons);
    // The labels and buttons inside have the same names in every row; the id in the card's name is
    // what tells the rows apart.
    auto *card = new AppCard(body, {16, 14, 16, 14});
    card->setObjectName(QStringLiteral("claimRow-") + claim.id);
    return card;
}

// The container is held as a plain pointer for as long as the dialog can load or retry, so it has
// to outlive the dialog. The key decides which range the view reads and follows.
DialogBuilder clockOutClaimsBuilder(ProviderContainer *c, QString key)
{
    return [c, key](DialogRoute &route) -> QWidget * {
        const AppLocalizations t = appTextsOf(*c);
        QPointer<DialogRoute> routeGuard(&route);
        // A retry reloads only the range on show, unlike a decision, which reloads every range.
        AsyncViewSettings settings = friendlyAsyncSettings(t, [c, key] { c->invalidate(clockOutClaimsProvider(key)); });
        // Runs again for each list to be shown, so rows are replaced after a reload. A press
        // during that time is unaffected, since its task holds copies.
        auto builder = [t, routeGuard, c](const QList<ClockOutClaim> &list, bool) -> QWidget * {
            if (list.isEmpty()) {
                auto *empty = new EmptyState(pickText(t, QStringLiteral("Không có lời khai nào chờ duyệt"),
                                                      QStringLiteral("No claims waiting for approval")),
                                             std::nullopt, true);
                empty->setObjectName(QStringLiteral("claimsEmpty"));
                return empty;
            }
            auto *column = new QWidget;
            column->setObjectName(QStringLiteral("claimsList"));
            auto *rows = new QVBoxLayout(column);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(10);
            for (const ClockOutClaim &claim : list) {
                // Taken at the press: each button starts its own call, and
                // the row keeps no busy state.
                const auto placeNow = [routeGuard, c] { return ClaimDecisionPlace(routeGuard.data(), *c); };
                // Copied out because `claim` refers into a list that does not outlive this call,
                // whereas the handlers do.
                const QString id = claim.id;
                // Approves without a further question: an absent reason is what tells
                // runClaimDecision to approve. The place is made in the press itself and then
                // moved along with the task.
                auto onApprove = [placeNow, id] {
                    runDetached([place = placeNow(), id]() { return runClaimDecision(place, id, std::nullopt); },
                                QStringLiteral("approve a clock-out claim"));
                };
                auto onReject = [placeNow, id] {
                    runDetached([place = placeNow(), id]() { return rejectClaimFlow(place, id); },
                                QStringLiteral("reject a clock-out claim"));
                };
                rows->addWidget(claimRow(t, claim, onApprove, onReject));
            }
            return column;
        };
        // Shows the provider's current state at once; the binding two lines on keeps the view up
        // to date, which is how a decided claim leaves the list.
        auto *view = asyncValueView<QList<ClockOutClaim>>(c->read(clockOutClaimsProvider(key)), builder,
                                                          std::move(settings));
        view->setObjectName(QStringLiteral("claimsView"));
        bindAsyncValue(view, *c, clockOutClaimsProvider(key));
        auto *back = new SecondaryButton(pickText(t, QStringLiteral("Quay lại"), QStringLiteral("Back")),
                                         dismissRouteAction(routeGuard));
        back->setObjectName(QStringLiteral("claimsBack"));
        return reviewListDialog(pickText(t, QStringLiteral("Lời khai giờ ra"), QStringLiteral("Clock-out claims")), view,
                                back, QStringLiteral("clockOutClaimsDialog"));
    };
}

}  // namespace

// Builds the key as from, a bar, then to, in the same form that the view, the binding and the
// retry use.
DialogRoute *openClockOutClaimsDialog(QWidget *context, ProviderContainer &container, const QString &from,
                                      const QString &to)
{
    return openAppDialog(context, clockOutClaimsBuilder(&container, from + u'|' + to), AppDialogOptions{});
}

// The strings are taken by value so that they last as long as the coroutine. It finishes when the
// dialog closes and passes no result on, so a caller that shows claims elsewhere has to rely on
// the provider's reload.
QCoro::Task<> showClockOutClaimsDialog(QWidget *context, ProviderContainer &container, QString from, QString to)
{
    const DialogBuilder builder = clockOutClaimsBuilder(&container, from + u'|' + to);
    QCoro::Task<QVariant> shown = showAppDialog(context, builder, AppDialogOptions{});
    co_await std::move(shown);
}

}  // namespace quoven
