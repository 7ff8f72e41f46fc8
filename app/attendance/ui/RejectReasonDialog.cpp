/*
 * Makes a builder for a rejection dialog whose lines, placeholder, length limit and object names
 * come from the caller. When the builder runs, it lays out the lines above a reason field, and
 * each change of the field stores the trimmed text and switches the Reject button on or off.
 * Reject closes the route with that text.
 */
#include "attendance/ui/RejectReasonDialog.h"

#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/theme/TypeRamp.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace quoven {

DialogBuilder rejectReasonBuilder(const AppLocalizations &texts, RejectReasonSettings settings)
{
    // The builder runs after this function has returned, so it holds its own copies of the texts
    // and settings.
    return [texts, settings](DialogRoute &route) -> QWidget * {
        QPointer<DialogRoute> routeGuard(&route);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        for (const RejectReasonLine &line : settings.lines) {
            QLabel *label = wrappedLabel(line.text, appFont(14), line.colour);
            label->setObjectName(line.objectName);
            column->addWidget(label);
        }
        auto *confirm = new AccentButton(pickText(texts, QStringLiteral("Từ chối"), QStringLiteral("Reject")));
        confirm->setObjectName(settings.namePrefix + QStringLiteral("Confirm"));
        QPointer<AccentButton> confirmGuard(confirm);
        // Shared by the field's callback and the button's handler, both of which are used after
        // the builder has returned.
        auto reasonHolder = std::make_shared<QString>();
        AppTextField::Settings field;
        field.label = pickText(texts, QStringLiteral("Lý do từ chối"), QStringLiteral("Reason for rejecting"));
        field.placeholder = settings.placeholder;
        field.key = settings.namePrefix + QStringLiteral("Reason");
        // The limit is left to the field itself; the callback below does no cutting.
        field.maxLength = settings.maxLength;
        field.autofocus = true;
        field.onChanged = [routeGuard, confirmGuard, reasonHolder](const QString &text) {
            *reasonHolder = text.trimmed();
            if (!confirmGuard)
                return;
            // Text of spaces alone counts as no reason: "  " trims to nothing and takes the
            // handler away again.
            if (reasonHolder->isEmpty()) {
                confirmGuard->setOnPressed({});
                return;
            }
            confirmGuard->setOnPressed([routeGuard, reasonHolder] {
                // The string is read at the moment of the press, so both the route and the reason
                // are checked once more.
                if (routeGuard && !reasonHolder->isEmpty())
                    routeGuard->closeWith(*reasonHolder);
            });
        };
        column->addWidget(new AppTextField(std::move(field)));
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           dismissRouteAction(routeGuard));
        cancel->setObjectName(settings.namePrefix + QStringLiteral("Cancel"));
        AppDialog::Settings s;
        s.title = pickText(texts, QStringLiteral("Từ chối"), QStringLiteral("Reject"));
        s.content = body;
        s.actions = {cancel, confirm};
        s.maxWidth = 440;
        auto *dialog = new AppDialog(std::move(s));
        dialog->setObjectName(settings.namePrefix + QStringLiteral("Dialog"));
        return dialog;
    };
}

}  // namespace quoven
