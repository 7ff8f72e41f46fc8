/*
 * Asks for the reason of a leave rejection and hands it back trimmed. askLeaveRejectReason shows
 * the dialog and waits; buildReasonPromptDialog makes the card, whose text field drives the rest:
 * each change cuts the text to the limit, updates the counter and gives the Reject button a
 * handler or takes it away. The reason lives in a shared string that both the field's callback and
 * the button's handler hold, and it leaves the dialog as the value the route closes with.
 */
#include "attendance/ui/ReasonPromptDialog.h"

#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

namespace quoven {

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
    // The field's callback outlives this function, so it reaches the button, the counter and the
    // route through guards that turn null when those are destroyed.
    QPointer<AccentButton> confirmGuard(confirm);
    QLabel *counter = plainLabel(QStringLiteral("0/300"), 12, 400, palette::muted);
    counter->setObjectName(QStringLiteral("leaveRejectCounter"));
    QPointer<QLabel> counterGuard(counter);
    // Shared ownership keeps the text alive after this function returns, for the callback that
    // writes it and the press that reads it.
    auto reason = std::make_shared<QString>();
    // The callback is part of the settings the field is built from, so it cannot capture the field
    // itself. This holder is filled right after construction; until then the callback skips the
    // cutting.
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
        // A shorter result means something was cut. Pasting 310 plain letters keeps 300, and
        // setting those calls this function again, where nothing is cut and the rest of the steps
        // run.
        if (kept.size() < text.size() && *field) {
            if (QPlainTextEdit *edit = (*field)->plainTextEdit()) {
                edit->setPlainText(kept);
                // Replacing the whole text puts the cursor at the start, so it is moved back to
                // where typing goes on.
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
        // A reason of spaces alone trims to nothing and leaves the button without a handler, just
        // like an empty field.
        if (reason->isEmpty()) {
            confirmGuard->setOnPressed({});
            return;
        }
        // The handler reads the shared string when pressed, not when it was set, so it checks
        // again that there is a reason.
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
    // No change has been reported for the empty field yet, so the button starts without a handler
    // here.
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

// The texts and strings are taken by value because this is a coroutine: references could dangle
// while it is suspended on the open dialog.
QCoro::Task<std::optional<QString>> askLeaveRejectReason(QWidget *context, AppLocalizations texts, QString name,
                                                         QString detail)
{
    const DialogBuilder builder = [texts, name, detail](DialogRoute &route) -> QWidget * {
        return buildReasonPromptDialog(route, texts, name, detail);
    };
    AppDialogOptions options;
    // A click beside the dialog must not throw away a reason that is half typed.
    options.barrierDismissible = false;
    QCoro::Task<std::optional<QString>> asked = showAppDialogAs<QString>(context, builder, options);
    const std::optional<QString> reason = co_await std::move(asked);
    // Cancelling and a blank result both come out as none, so a caller that gets a value can rely
    // on it being trimmed and not empty.
    if (!reason || reason->trimmed().isEmpty())
        co_return std::nullopt;
    co_return reason->trimmed();
}

}  // namespace quoven
