/*
 * Asks for the note that goes with approving or rejecting a ticket and hands it back through a
 * coroutine. showNoteInputDialog makes a builder, the builder creates the dialog for its route,
 * and decisionNoteFollower ties the text field to the counter and the confirm button. Pressing
 * confirm closes the route with the trimmed note, which becomes the coroutine's result. The reject
 * flag is carried along the whole path: it picks the texts and makes the note required.
 */
#include "staff/requests/ui/TicketNoteDialog.h"

#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

DialogBuilder ticketNoteBuilder(const AppLocalizations &t, const QString &startNote, bool reject, const QString &title)
{
    // The lambda runs after ticketNoteBuilder has returned, so it holds copies of its inputs. The
    // route is not owned here, and the handlers get a guarded pointer to it.
    return [t, startNote, reject, title](DialogRoute &route) -> QWidget * {
        QPointer<DialogRoute> routeGuard(&route);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QLabel *prompt = wrappedLabel(
            reject ? pickText(t, QStringLiteral("Từ chối phiếu “") + title + QStringLiteral("”?"),
                              QStringLiteral("Reject “") + title + QStringLiteral("”?"))
                   : pickText(t, QStringLiteral("Duyệt phiếu “") + title + QStringLiteral("”?"),
                              QStringLiteral("Approve “") + title + QStringLiteral("”?")),
            appFont(14), palette::ink);
        prompt->setObjectName(QStringLiteral("ticketNotePrompt"));
        column->addWidget(prompt);
        column->addSpacing(12);

        // The confirm button and the counter are made before the field because the follower needs
        // both. Confirm has no handler yet; the first call of update decides whether it gets one.
        auto *confirm = new AccentButton(reject ? pickText(t, QStringLiteral("Từ chối"), QStringLiteral("Reject"))
                                                : pickText(t, QStringLiteral("Duyệt"), QStringLiteral("Approve")));
        confirm->setObjectName(QStringLiteral("ticketNoteConfirm"));
        QPointer<AccentButton> confirmGuard(confirm);
        QLabel *counter = plainLabel(QString(), 11, 400, palette::muted);
        counter->setObjectName(QStringLiteral("ticketNoteCounter"));
        const auto update = decisionNoteFollower(routeGuard, confirmGuard, counter, reject);

        AppTextField::Settings field;
        field.label = reject ? pickText(t, QStringLiteral("Lý do từ chối"), QStringLiteral("Reason for rejecting"))
                             : pickText(t, QStringLiteral("Ghi chú (tuỳ chọn)"), QStringLiteral("Note (optional)"));
        field.placeholder = reject ? pickText(t, QStringLiteral("Vì sao phiếu này không được duyệt?"),
                                              QStringLiteral("Why is this request turned down?"))
                                   : pickText(t, QStringLiteral("Vd: Đã gọi thợ, chiều nay tới."),
                                              QStringLiteral("e.g. Repair booked, they arrive this afternoon."));
        field.key = QStringLiteral("ticketNoteField");
        field.maxLines = 3;
        field.minLines = 3;
        field.maxLength = kTicketNoteMaxChars;
        field.autofocus = true;
        field.text = startNote;
        // The field gets a copy of update. Both copies share one note string, so the direct call
        // below and later typing work on the same state.
        field.onChanged = update;
        column->addWidget(new AppTextField(std::move(field)));
        column->addSpacing(6);
        auto *hintRow = new QHBoxLayout;
        hintRow->setContentsMargins(0, 0, 0, 0);
        hintRow->setSpacing(8);
        QLabel *hint = wrappedLabel(
            reject ? pickText(t, QStringLiteral("Bắt buộc. Nhân viên sẽ đọc lý do này trong thông báo."),
                              QStringLiteral("Required. The employee reads this in their notification."))
                   : pickText(t, QStringLiteral("Không bắt buộc. Nhân viên sẽ đọc ghi chú này trong thông báo."),
                              QStringLiteral("Optional. The employee reads this in their notification.")),
            appFont(11), palette::muted);
        hint->setObjectName(QStringLiteral("ticketNoteHint"));
        hintRow->addWidget(hint, 1);
        hintRow->addWidget(counter);
        column->addLayout(hintRow);
        // Sets the counter and the confirm button for the starting note, without relying on the
        // field to report its first text. An approval with an empty note can thus be confirmed at
        // once.
        update(startNote);

        auto *cancel = new SecondaryButton(pickText(t, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           dismissRouteAction(routeGuard));
        cancel->setObjectName(QStringLiteral("ticketNoteCancel"));
        AppDialog::Settings s;
        s.title = reject ? pickText(t, QStringLiteral("Từ chối"), QStringLiteral("Reject"))
                         : pickText(t, QStringLiteral("Duyệt"), QStringLiteral("Approve"));
        s.content = body;
        s.actions = {cancel, confirm};
        s.maxWidth = 368;
        s.maxHeight = 756;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(QStringLiteral("ticketNoteDialog"));
        return dialog;
    };
}

}  // namespace

std::function<void(const QString &)> decisionNoteFollower(QPointer<DialogRoute> route, QPointer<AccentButton> confirm,
                                                          QPointer<QLabel> counter, bool reject)
{
    // The string is shared because it must live as long as the returned function and the press
    // handlers made by it, whichever goes last.
    auto note = std::make_shared<QString>();
    return [route, confirm, counter, note, reject](const QString &text) {
        *note = text.trimmed();
        // toUcs4 counts code points, so an emoji such as a smiley counts as 1 where
        // QString::size() would give 2. The untrimmed text is counted: " ok " shows 4/300 although
        // the note is "ok".
        if (counter)
            counter->setText(QString::number(text.toUcs4().size()) + u'/' + QString::number(kTicketNoteMaxChars));
        if (!confirm)
            return;
        // Blankness is judged after trimming: a rejection of two spaces shows 2/300 and still
        // leaves confirm without a handler. Typing a letter puts the handler back, and deleting it
        // takes the handler away again.
        if (reject && note->isEmpty()) {
            confirm->setOnPressed({});
            return;
        }
        // The handler holds the shared string and not a copy of its text, so it reads the note at
        // the press. If the route is already gone, the press does nothing.
        confirm->setOnPressed([route, note] {
            if (route)
                route->closeWith(*note);
        });
    };
}

// The texts, the note and the title come by value because the coroutine is suspended while the
// dialog is open and the caller's own strings may be gone by then.
QCoro::Task<std::optional<QString>> showNoteInputDialog(QWidget *context, AppLocalizations texts, QString startNote,
                                                        bool reject, QString title)
{
    const DialogBuilder builder = ticketNoteBuilder(texts, startNote, reject, title);
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(context, builder);
    std::optional<QString> note = co_await std::move(asked);
    // An empty optional is passed on as it is. An approval confirmed without a note gives an empty
    // string instead, so a caller has to test the optional and not the text to tell the two apart.
    if (note)
        *note = note->trimmed();
    co_return note;
}

}  // namespace quoven
