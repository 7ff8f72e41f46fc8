/*
 * Shows a store's account-deletion requests as cards, either the waiting ones or all, and lets
 * management approve or reject a waiting one. A provider subscription feeds the view, whose
 * builder stores the list and a holder widget; rebuildList draws the cards from these together
 * with the filter and the busy id. A button press starts a detached coroutine that asks for a
 * note, sends the decision, refreshes the lists and reports the result. The page can be destroyed
 * during any of its waits, so callbacks reach it through a QPointer and the coroutine checks its
 * place again after waiting.
 */
#include "staff/requests/ui/DeletionRequestsPage.h"

#include "staff/requests/StaffRequestRepository.h"
#include "staff/requests/ui/SendStaffDecision.h"
#include "staff/requests/ui/TicketNoteDialog.h"

#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/time/StoreClock.h"
#include "ui/AppCard.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/ActionPlace.h"
#include "ui/AsyncValueView.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/OutcomeHost.h"
#include "ui/PageRefresh.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/router/KeptChoice.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

// A category of its own, under which failed decisions are logged.
Q_LOGGING_CATEGORY(lcDeletionRequests, "staff.deletion")

namespace {

QString deletionTimeText(const QDateTime &at)
{
    return formatStoreTime(at, QStringLiteral("HH:mm dd/MM/yyyy"));
}

struct DeletionChip
{
    QString label;
    ChipTone tone;
};

// A status outside the four known ones still gets a chip, the neutral "Other", so the card can be
// drawn whatever the server sends.
DeletionChip deletionRequestStatusChip(const QString &status, const AppLocalizations &t)
{
    if (status == u"PENDING")
        return {pickText(t, QStringLiteral("Đang chờ"), QStringLiteral("Pending")), ChipTone::warning};
    if (status == u"APPROVED")
        return {pickText(t, QStringLiteral("Đã duyệt"), QStringLiteral("Approved")), ChipTone::success};
    if (status == u"REJECTED")
        return {pickText(t, QStringLiteral("Đã từ chối"), QStringLiteral("Rejected")), ChipTone::destructive};
    if (status == u"WITHDRAWN")
        return {pickText(t, QStringLiteral("Nhân viên đã rút"), QStringLiteral("Withdrawn by employee")),
                ChipTone::neutral};
    return {pickText(t, QStringLiteral("Khác"), QStringLiteral("Other")), ChipTone::neutral};
}

QLabel *deletionText(const QString &text, double px, int weight, const QColor &colour, const QString &name)
{
    QLabel *label = wrappedLabel(text, appFont(px, weight), colour);
    label->setObjectName(name);
    return label;
}

// Closes with the trimmed note: optional to approve, required to reject.
DialogBuilder decideRequestBuilder(const AppLocalizations &t, const QString &staffName, bool reject)
{
    // The builder runs later, when the dialog is opened, so it captures copies; references to the
    // caller's texts or name could dangle by then.
    return [t, staffName, reject](DialogRoute &route) -> QWidget * {
        // The button callbacks are kept by widgets and may fire once the route is gone; the
        // QPointer is null then.
        QPointer<DialogRoute> routeGuard(&route);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        if (reject) {
            column->addWidget(deletionText(
                pickText(t, QStringLiteral("Nhân viên sẽ đọc đúng câu này. Họ gửi lại được sau khi bị từ chối."),
                         QStringLiteral("The employee reads exactly this. They can send a new request after a "
                                        "rejection.")),
                14, 400, palette::ink, QStringLiteral("decideRejectText")));
        } else {
            // Approval locks the job at once and cannot be taken back, so it gets this bar and
            // three texts. A rejection gets one text, because the employee can ask again.
            auto *bar = new QWidget;
            bar->setObjectName(QStringLiteral("DeletionWarningBar"));
            bar->setFixedSize(36, 3);
            // A plain QWidget paints its palette's Window colour only with this switched on;
            // without it the bar would not show.
            bar->setAutoFillBackground(true);
            QPalette pal = bar->palette();
            pal.setColor(QPalette::Window, palette::errorText);
            bar->setPalette(pal);
            column->addWidget(bar);
            column->addWidget(deletionText(
                pickText(t, QStringLiteral("Duyệt xong, chỗ làm của nhân viên này tại quán bị khoá NGAY và các phiên "
                                           "đăng nhập của họ bị thu hồi."),
                         QStringLiteral("On approval, this person's job at your store is locked IMMEDIATELY and their "
                                        "sign-in sessions are revoked.")),
                14, 600, palette::ink, QStringLiteral("decideApproveLock")));
            column->addWidget(deletionText(
                pickText(t, QStringLiteral("Chỗ làm bị xoá hẳn sau 90 ngày. Tài khoản Quoven của họ KHÔNG bị xoá. Hồ "
                                           "sơ nhân sự và phiếu lương vẫn ở quán bạn cho tới khi quán bị xoá."),
                         QStringLiteral("The job is deleted for good after 90 days. Their Quoven account is NOT "
                                        "deleted. Their HR record and payslips stay in your store until the store is "
                                        "deleted.")),
                13, 400, palette::muted, QStringLiteral("decideApproveKeep")));
            column->addWidget(deletionText(
                pickText(t, QStringLiteral("Bạn không mở lại được chỗ làm này. Muốn nhận lại người này, hãy gửi họ mã "
                                           "mời để họ quét vào quán."),
                         QStringLiteral("You cannot reopen this job. To take this person back, send them an invite "
                                        "code to scan into your store.")),
                13, 400, palette::errorText, QStringLiteral("decideApproveFinal")));
        }
        auto *confirm = new AccentButton(reject ? pickText(t, QStringLiteral("Từ chối"), QStringLiteral("Reject"))
                                                : pickText(t, QStringLiteral("Duyệt"), QStringLiteral("Approve")));
        // The error colour is used for both verdicts, not just for the rejection.
        confirm->setColour(palette::errorText);
        confirm->setObjectName(QStringLiteral("decideConfirm"));
        QPointer<AccentButton> confirmGuard(confirm);
        QLabel *counter = plainLabel(QStringLiteral("0/300"), 11, 400, palette::muted);
        counter->setObjectName(QStringLiteral("decideCounter"));
        counter->setAlignment(Qt::AlignRight);
        // The confirm button was created without an action. The follower is given the route, the
        // button, the counter and the verdict, and is called with the note's text on every change.
        const auto update = decisionNoteFollower(routeGuard, confirmGuard, counter, reject);
        AppTextField::Settings field;
        field.label = reject ? pickText(t, QStringLiteral("Lý do từ chối"), QStringLiteral("Reason for rejecting"))
                             : pickText(t, QStringLiteral("Ghi chú cho nhân viên (không bắt buộc)"),
                                        QStringLiteral("Note for the employee (optional)"));
        field.key = QStringLiteral("decideNote");
        field.maxLines = 3;
        field.minLines = 2;
        field.maxLength = kTicketNoteMaxChars;
        field.autofocus = true;
        field.onChanged = update;
        column->addWidget(new AppTextField(std::move(field)));
        column->addWidget(counter);
        // Called once by hand for the still empty field, so the button and the counter match it
        // before the first keystroke.
        update(QString());
        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           dismissRouteAction(routeGuard));
        cancel->setObjectName(QStringLiteral("decideCancel"));
        AppDialog::Settings s;
        s.title = reject ? pickText(t, QStringLiteral("Từ chối yêu cầu của ") + staffName + u'?',
                                    QStringLiteral("Reject the request from ") + staffName + u'?')
                         : pickText(t, QStringLiteral("Duyệt yêu cầu của ") + staffName + u'?',
                                    QStringLiteral("Approve the request from ") + staffName + u'?');
        s.content = body;
        // Cancel comes first and confirm second; both buttons were built above because their
        // wording and guards depend on the verdict and the route.
        s.actions = {cancel, confirm};
        s.maxWidth = 368;
        s.maxHeight = 756;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(QStringLiteral("decideRequestDialog"));
        return dialog;
    };
}

// Carries one decision from the note dialog to the result dialog. The parameters are taken by
// value because they must live in the coroutine frame: a reference to the caller's request would
// dangle after the first suspension, for instance when the list is rebuilt.
QCoro::Task<> runDeletionDecision(ActionPlace<DeletionRequestsPage> place, AccountDeletionRequest request,
                                  bool approve, std::function<void(const QString &)> setBusy)
{
    // The container pointer is taken only after this check, since the work starts detached from
    // the page.
    if (!place.host || place.alive.expired())
        co_return;
    ProviderContainer *c = place.container;
    // The texts are copied, so the sentences built after the waits do not need the page.
    const AppLocalizations texts = appTextsOf(*c);
    const DialogBuilder builder = decideRequestBuilder(texts, request.staffName, !approve);
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(place.host.widget(), builder);
    const std::optional<QString> note = co_await std::move(asked);
    // No value means that the dialog was closed without confirming, while an empty string is a
    // valid note for an approval. The page is tested as well, because it may have gone while the
    // dialog was open, and then nothing is sent.
    if (!note || !place.pageThere())
        co_return;
    // Set only once the note is confirmed, so a cancelled dialog leaves the buttons as they were.
    // From here on decide turns down further presses until the id is cleared.
    setBusy(request.id);
    QCoro::Task<SentDecision> sent =
        sendStaffDecision(c, StaffRequestKind::accountDeletion, request.id, approve, *note);
    const SentDecision outcome = co_await std::move(sent);
    const std::exception_ptr failure = outcome.failure;
    // Only the place's lifetime counts here, not the page: if the user has left the page
    // meanwhile, the decision has still been sent, so the lists are refreshed and the result is
    // still shown where a host remains.
    if (place.alive.expired())
        co_return;
    std::optional<QString> message;
    if (!failure) {
        // Done before the result dialog is awaited, so the lists reload while it is open instead
        // of after it closes.
        refreshDeletionRequests(*c);
        message = approve ? pickText(texts, QStringLiteral("Đã duyệt. Tài khoản của ") + request.staffName
                                                + QStringLiteral(" đã bị khoá."),
                                     QStringLiteral("Approved. The account of ") + request.staffName
                                         + QStringLiteral(" is now locked."))
                          : pickText(texts, QStringLiteral("Đã từ chối yêu cầu của ") + request.staffName + u'.',
                                     QStringLiteral("Rejected the request from ") + request.staffName + u'.');
    } else {
        const DecideFailure kind = decideFailureOf(failure);
        qCInfo(lcDeletionRequests) << "decision failed for" << request.id;
        // Both kinds mean that the list on screen is out of date, and their sentences tell the
        // user it was reloaded, so this refresh and those sentences must stay together. Other
        // failures leave the list as it is.
        if (kind == DecideFailure::alreadyDecided || kind == DecideFailure::notFound)
            refreshDeletionRequests(*c);
        message = decideFailureSentence(kind, texts);
    }
    // The host is tested again, as it may have gone while the request was on its way.
    if (place.host) {
        QCoro::Task<> shown = showResultDialog(place.host.widget(), texts, !failure, message);
        co_await std::move(shown);
    }
    // Cleared last, after the result dialog has closed, so the buttons stay locked while it is
    // open. Without a page there is no busy mark left to clear.
    if (place.page && !place.alive.expired())
        setBusy(QString());
}


// Carries the chosen filter from one page instance to the next: setFilter stores it and the
// constructor reads it back.
const KeptChoice keptDeletionFilter(QStringLiteral("deletionRequests.filter"));
}  // namespace

// Words for a failed decision, also used by the page for a failed load. The first two sentences
// say that the list was reloaded, which runDeletionDecision sees to.
QString decideFailureSentence(DecideFailure failure, const AppLocalizations &t)
{
    switch (failure) {
    case DecideFailure::alreadyDecided:
        return pickText(t, QStringLiteral("Yêu cầu này đã được xử lý rồi. Danh sách vừa được tải lại."),
                        QStringLiteral("This request has already been handled. The list has been refreshed."));
    case DecideFailure::notFound:
        return pickText(t, QStringLiteral("Không tìm thấy yêu cầu này. Danh sách vừa được tải lại."),
                        QStringLiteral("This request was not found. The list has been refreshed."));
    case DecideFailure::network:
        return pickText(t, QStringLiteral("Không gửi được. Kiểm tra mạng rồi thử lại."),
                        QStringLiteral("Could not send. Check your connection and try again."));
    // Leaves the switch for the general sentence below, which also gives a value outside the enum
    // something to return. There is no default label, so a compiler can warn when a new kind is
    // not handled.
    case DecideFailure::unknown:
        break;
    }
    return pickText(t, QStringLiteral("Không xử lý được yêu cầu. Thử lại sau."),
                    QStringLiteral("Could not handle the request. Try again later."));
}

// Builds the page from top to bottom: count, filter pills, list view, all inside the refresh
// wrapper. The kept filter is restored first because the pills and the subscription read it, and
// subscribe comes last because its callback writes to m_view.
DeletionRequestsPage::DeletionRequestsPage(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
{
    setObjectName(QStringLiteral("account-deletion-requests"));
    // Rebuilt by a language switch: the filter the manager chose stays.
    if (const QVariant kept = keptDeletionFilter.carryOver(this); kept.isValid())
        m_filter = kept.toString();
    // For the callbacks below, which may be called after the page is destroyed; each tests it
    // before touching a member.
    const QPointer<DeletionRequestsPage> self(this);
    ProviderContainer *c = &container;
    const AppLocalizations &t = m_texts;

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(0);
    m_count = plainLabel(QString(), 13, 400, palette::muted);
    m_count->setObjectName(QStringLiteral("deletionCount"));
    column->addWidget(m_count);
    column->addSpacing(10);
    auto *pills = new QHBoxLayout;
    pills->setSpacing(8);
    // The order matters: setFilter addresses the pills by index, 0 for PENDING and 1 for all.
    // Another option here needs a matching line there.
    const QList<std::pair<QString, QString>> options{
        {QStringLiteral("PENDING"), pickText(t, QStringLiteral("Đang chờ"), QStringLiteral("Pending"))},
        {QString(), pickText(t, QStringLiteral("Tất cả"), QStringLiteral("All"))}};
    for (const auto &[key, label] : options) {
        const QString status = key;
        auto *pill = new ChoicePill(label, status == m_filter, [self, status] {
            if (self)
                self->setFilter(status);
        });
        // The filter for all has an empty key, so its object name gets ALL in place of it.
        pill->setObjectName(QStringLiteral("deletionFilter-") + (status.isEmpty() ? QStringLiteral("ALL") : status));
        m_pills.append(pill);
        pills->addWidget(pill);
    }
    pills->addStretch(1);
    column->addLayout(pills);
    column->addSpacing(12);

    AsyncViewSettings faces;
    faces.retryLabel = pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry"));
    faces.reconnectingText =
        pickText(t, QStringLiteral("Mất kết nối. Đang thử lại…"), QStringLiteral("Connection lost. Retrying…"));
    // Worked out once and returned for each failed load, whatever the exception was.
    const QString failureText = decideFailureSentence(DecideFailure::network, t);
    faces.errorText = [failureText](const std::exception_ptr &) -> std::optional<QString> { return failureText; };
    // The filter is read when the button is pressed, so a retry reloads just the list on screen,
    // while the page refresh below invalidates the lists of every status.
    faces.onRetry = [self, c] {
        if (self)
            c->invalidate(deletionRequestsProvider(self->m_filter));
    };
    // Called with a loaded list. It must store the list and the new holder before rebuildList,
    // which reads both; later filter or busy changes then redraw inside the same holder without
    // waiting for a new value.
    m_view = new AsyncValueView<QList<AccountDeletionRequest>>(
        [self](const QList<AccountDeletionRequest> &requests, bool) -> QWidget * {
            // The builder has to return a widget even when the page is gone, so it hands back an
            // empty one.
            if (!self)
                return new QWidget;
            self->m_requests = requests;
            auto *holder = new QWidget;
            auto *layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            self->m_holder = holder;
            self->rebuildList();
            return holder;
        },
        std::move(faces));
    m_view->setObjectName(QStringLiteral("deletionView"));
    column->addWidget(m_view, 1);

    // The count follows the PENDING list whatever filter is chosen, so it still tells how many
    // requests wait while all of them are shown.
    watch(this, container, deletionRequestsProvider(QStringLiteral("PENDING")),
          [self](const AsyncValue<QList<AccountDeletionRequest>> &pending) {
              if (!self)
                  return;
              // Shown as 0 as long as no list has arrived.
              const qsizetype n = pending.value ? pending.value->size() : 0;
              self->m_count->setText(pickText(self->m_texts, QString::number(n) + QStringLiteral(" yêu cầu chờ duyệt"),
                                              QString::number(n) + QStringLiteral(" awaiting your decision")));
          });

    // The refresh action only invalidates and then finishes; it does not wait for the reload. The
    // co_return makes the lambda a coroutine, as its Task return type needs.
    m_refresh = new PageRefresh(
        container,
        [c]() -> QCoro::Task<> {
            refreshDeletionRequests(*c);
            co_return;
        },
        page, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_refresh);
    subscribe();
}

// Pressing the pill that is already selected does nothing, so it causes no new subscription and no
// redraw.
void DeletionRequestsPage::setFilter(const QString &status)
{
    if (status == m_filter)
        return;
    // Must be set before subscribe and rebuildList, which take the filter from this member.
    m_filter = status;
    keptDeletionFilter.keep(this, status);
    m_pills.at(0)->setSelected(status == u"PENDING");
    m_pills.at(1)->setSelected(status.isEmpty());
    subscribe();
    rebuildList();
}

// Points m_sub at the list of the current filter, in place of the subscription held before. It has
// to run after every change of m_filter.
void DeletionRequestsPage::subscribe()
{
    const QPointer<DeletionRequestsPage> self(this);
    m_sub = m_container.listen(
        deletionRequestsProvider(m_filter),
        [self](const AsyncValue<QList<AccountDeletionRequest>> &value) {
            if (self)
                self->m_view->setValue(value);
        },
        true);
}

// An empty id means that no decision is running. The cards fix their button state when they are
// built, so the list is redrawn for the change to show.
void DeletionRequestsPage::setBusy(const QString &id)
{
    m_busyId = id;
    rebuildList();
}

void DeletionRequestsPage::decide(const AccountDeletionRequest &request, bool approve)
{
    // One decision at a time for the whole page: while any request is busy, presses on every card
    // are ignored.
    if (!m_busyId.isEmpty())
        return;
    const QPointer<DeletionRequestsPage> self(this);
    const ActionPlace<DeletionRequestsPage> place(this, m_container);
    // The coroutine may call this long after the press, so it goes through the guarded pointer.
    auto setBusy = [self](const QString &id) {
        if (self)
            self->setBusy(id);
    };
    // The task is not tied to the page and can outlast it, which is why the lambda holds copies
    // and hands them on by value.
    runDetached([place, request, approve, setBusy]() { return runDeletionDecision(place, request, approve, setBusy); },
                QStringLiteral("decide an account deletion request"));
}

// Replaces the whole list with one drawn from m_requests, m_filter and m_busyId. It fetches
// nothing, so it can run after any change to these three.
void DeletionRequestsPage::rebuildList()
{
    // There is no holder until the view's builder has run, for instance when the filter changes
    // during the first load; the builder calls this method itself later.
    if (!m_holder)
        return;
    // Out of the page at once, freed later: the press that rebuilt it may
    // come from inside it.
    if (m_list) {
        m_list->hide();
        m_list->setParent(nullptr);
        m_list->deleteLater();
    }
    const AppLocalizations &t = m_texts;
    // An empty list means two things: under all, nobody has asked yet; under PENDING, there may be
    // requests that are already settled.
    if (m_requests.isEmpty()) {
        auto *empty = new EmptyState(
            m_filter.isEmpty() ? pickText(t, QStringLiteral("Chưa có nhân viên nào gửi yêu cầu xoá tài khoản."),
                                          QStringLiteral("No employee has requested account deletion yet."))
                               : pickText(t, QStringLiteral("Không có yêu cầu nào đang chờ."),
                                          QStringLiteral("No requests are waiting.")));
        empty->setObjectName(QStringLiteral("deletionEmpty"));
        // Remembered in m_list just like the scroll area below, so the next rebuild removes either
        // one in the same way.
        m_list = empty;
        m_holder->layout()->addWidget(empty);
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("deletionList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the scroll area, so long reasons wrap instead of
    // running out sideways.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 16);
    rows->setSpacing(12);
    const QPointer<DeletionRequestsPage> self(this);
    // as_const keeps the loop from detaching the implicitly shared list, which would copy it.
    for (const AccountDeletionRequest &request : std::as_const(m_requests)) {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("deletionRow"));
        // The cards share one object name, so the id is attached to tell them apart.
        card->setProperty("requestId", request.id);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->addWidget(deletionText(request.staffName, 15, 600, palette::ink, QStringLiteral("deletionName")), 1);
        const DeletionChip chip = deletionRequestStatusChip(request.status, t);
        auto *status = new StatusChip(chip.label, chip.tone, std::nullopt, true);
        status->setObjectName(QStringLiteral("deletionStatus"));
        head->addWidget(status, 0, Qt::AlignTop);
        column->addLayout(head);
        if (request.createdAt) {
            column->addWidget(deletionText(pickText(t, QStringLiteral("Gửi lúc "), QStringLiteral("Sent "))
                                               + deletionTimeText(*request.createdAt),
                                           12, 400, palette::muted, QStringLiteral("deletionSent")));
        }
        column->addWidget(deletionText(pickText(t, QStringLiteral("Lý do nhân viên đưa ra"),
                                                QStringLiteral("Reason given by the employee")),
                                       12, 600, palette::muted, QStringLiteral("deletionReasonCaption")));
        if (request.reason.isEmpty()) {
            QLabel *none = deletionText(pickText(t, QStringLiteral("Không ghi lý do"), QStringLiteral("No reason given")),
                                        13.5, 400, palette::muted, QStringLiteral("deletionReason"));
            // Starts from the label's own font, so its size and weight stay and only the slant
            // changes; this sets the placeholder apart from a reason the employee wrote.
            QFont italic = none->font();
            italic.setItalic(true);
            none->setFont(italic);
            column->addWidget(none);
        } else {
            column->addWidget(deletionText(request.reason, 13.5, 400, palette::ink, QStringLiteral("deletionReason")));
        }
        const bool pending = request.status == u"PENDING";
        // Needs a name as well as a settled status, so a withdrawn request without a decider gets
        // no such line.
        if (!pending && !request.decidedByName.isEmpty()) {
            const QString at = request.decidedAt ? deletionTimeText(*request.decidedAt) : QString();
            column->addWidget(deletionText(
                pickText(t, request.decidedByName + QStringLiteral(" đã xử lý lúc ") + at,
                         QStringLiteral("Handled by ") + request.decidedByName + QStringLiteral(" at ") + at),
                12, 400, palette::muted, QStringLiteral("deletionHandled")));
        }
        if (!pending && !request.note.isEmpty())
            column->addWidget(deletionText(request.note, 13, 400, palette::ink, QStringLiteral("deletionNote")));
        if (pending) {
            // Busy is about this card, locked about the page. With three waiting requests and the
            // second one being sent, all six buttons are disabled but only the second card shows a
            // ring.
            const bool busy = m_busyId == request.id;
            const bool locked = !m_busyId.isEmpty();
            auto *buttons = new QHBoxLayout;
            buttons->setSpacing(10);
            // Each button keeps its own copy of the request, because m_requests may be replaced
            // while the card is still on screen.
            auto *approve = new AccentButton(pickText(t, QStringLiteral("Duyệt"), QStringLiteral("Approve")),
                                             [self, request] {
                                                 if (self)
                                                     self->decide(request, true);
                                             });
            approve->setColour(palette::errorText);
            approve->setObjectName(QStringLiteral("deletionApprove"));
            if (busy) {
                // The ring stands in for the label; the button keeps its
                // width.
                approve->setMinimumWidth(approve->sizeHint().width());
                // The width above and this label are both taken from the button's text, so they
                // have to be read before the next line clears it.
                approve->setSemanticLabel(approve->text());
                approve->setText(QString());
                auto *inside = new QHBoxLayout(approve);
                inside->setContentsMargins(0, 0, 0, 0);
                // The ring sits in the approve button for a rejection too, since m_busyId does not
                // record the verdict.
                auto *ring = new ProgressRing(16, 2, palette::white, 1400);
                ring->setObjectName(QStringLiteral("deletionApproveRing"));
                inside->addWidget(ring, 0, Qt::AlignCenter);
            }
            auto *reject = new SecondaryButton(pickText(t, QStringLiteral("Từ chối"), QStringLiteral("Reject")),
                                               [self, request] {
                                                   if (self)
                                                       self->decide(request, false);
                                               });
            reject->setTextColour(palette::errorText);
            reject->setObjectName(QStringLiteral("deletionReject"));
            approve->setEnabled(!locked);
            reject->setEnabled(!locked);
            buttons->addWidget(approve);
            buttons->addWidget(reject);
            buttons->addStretch(1);
            column->addLayout(buttons);
        }
        rows->addWidget(new AppCard(card));
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading over the
    // page.
    rows->addStretch(1);
    // Hands the content over to the scroll area, which owns it from here; deleting m_list later
    // frees the cards with it.
    scroll->setWidget(content);
    m_list = scroll;
    m_holder->layout()->addWidget(scroll);
}

}  // namespace quoven
