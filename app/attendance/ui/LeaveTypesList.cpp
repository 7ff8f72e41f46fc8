/*
 * Shows the leave types held by leaveTypesProvider and starts the writes on them. Each value of
 * the provider reaches the async view, which calls buildList to make a fresh widget tree: a scroll
 * of rows, or the empty face when there are no types. The right to write is read during that
 * build, so a change of permissions hands the current value to the view again. Creating the
 * defaults and deleting a type run as detached tasks through runLeaveTypeWrite; neither touches
 * the rows itself, and the new list comes back through the provider.
 */
#include "attendance/ui/LeaveTypesList.h"

#include "attendance/LeaveWrites.h"
#include "attendance/ui/LeaveRequestParts.h"
#include "attendance/ui/LeaveTexts.h"
#include "attendance/ui/LeaveTypeForm.h"
#include "staff/HrRepository.h"

#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "ui/AppCard.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/IconTextButton.h"
#include "ui/OutcomeHost.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

QString leaveAllowanceText(double annualQuotaDays, const AppLocalizations &texts)
{
    // Zero and negative quotas both mean no limit, so 12 gives the formatted count followed by
    // "days/year", while 0 and -1 both give "Unlimited". A type with no days allowed cannot be
    // expressed by a quota of 0.
    if (annualQuotaDays > 0)
        return formatDayCount(annualQuotaDays) + pickText(texts, QStringLiteral(" ngày/năm"), QStringLiteral(" days/year"));
    return pickText(texts, QStringLiteral("Không giới hạn"), QStringLiteral("Unlimited"));
}

LeaveTypesList::LeaveTypesList(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("leaveTypesList"));
    const AppLocalizations t = appTextsOf(container);
    // The callbacks below are held by other objects and may be called when this widget is gone;
    // the QPointer is null from then on, where a captured this would dangle.
    const QPointer<LeaveTypesList> self(this);
    // Captured as a plain pointer and also kept as a reference in m_container, so the container
    // has to outlive this widget and its callbacks.
    ProviderContainer *c = &container;
    AsyncViewSettings faces = friendlyAsyncSettings(t, [c] { c->invalidate(leaveTypesProvider); });
    faces.padding = 16;
    // The view starts from what the provider holds right now; the binding further down brings the
    // later values.
    m_view = asyncValueView<QList<LeaveType>>(
        container.read(leaveTypesProvider),
        [self](const QList<LeaveType> &types, bool) -> QWidget * {
            // The builder has to return a widget in every case, so a blank one stands in once the
            // list is destroyed.
            if (!self)
                return new QWidget;
            return self->buildList(types);
        },
        std::move(faces), this);
    m_view->setObjectName(QStringLiteral("leaveTypesView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view);
    bindAsyncValue(m_view, container, leaveTypesProvider);
    // Edit, Delete and the defaults follow the right to write HR records.
    listenWhileAlive(this, container, permissionSetProvider, [self, c](const auto &) {
        // buildList looks up the right itself, so the types already held are given to the view
        // again instead of passing a flag. m_view is set before this listener is registered and
        // needs no check of its own.
        if (self)
            self->m_view->setValue(c->read(leaveTypesProvider));
    });
}

QWidget *LeaveTypesList::buildList(const QList<LeaveType> &types)
{
    // Read once per build and passed down, so that every row of one build shows the same actions.
    const bool mayWrite = leaveUserHolds(m_container, QStringLiteral("hr.write"));
    if (types.isEmpty())
        return buildEmpty(mayWrite);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("leaveTypesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport. With the horizontal bar switched off
    // below, anything wider could not be scrolled to; long names are elided in buildRow for the
    // same reason.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 16);
    rows->setSpacing(10);
    for (const LeaveType &type : types)
        rows->addWidget(buildRow(type, mayWrite));
    // Takes up the spare height, so that a few rows stay at the top at their own height instead of
    // being spread over the tab.
    rows->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget *LeaveTypesList::buildEmpty(bool mayWrite)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("leaveTypesEmpty"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(12);
    // Together with the stretch of 2 at the end, this puts the text above the middle: of 300 spare
    // pixels, 100 go above and 200 below.
    column->addStretch(1);
    QLabel *message = plainLabel(pickText(t, QStringLiteral("Chưa có loại phép. Thêm loại (vd: Phép năm, Nghỉ ốm)."),
                                          QStringLiteral("No leave types yet. Add some (e.g. Annual, Sick).")),
                                 14, 400, palette::muted);
    message->setObjectName(QStringLiteral("leaveTypesEmptyText"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    // Without the right to write only the message is shown; the button and its note are not
    // created at all.
    if (mayWrite) {
        const QPointer<LeaveTypesList> self(this);
        auto *defaults = new IconLabelAction(
            pickText(t, QStringLiteral("Tạo loại mặc định"), QStringLiteral("Create default types")), AppIcon::plus, [self] {
                if (self)
                    self->createDefaults();
            });
        defaults->setObjectName(QStringLiteral("leaveTypesDefaults"));
        column->addWidget(defaults, 0, Qt::AlignHCenter);
        QLabel *note = plainLabel(
            pickText(t, QStringLiteral("Tạo sẵn Phép năm (12 ngày), Nghỉ ốm (không giới hạn), Nghỉ không lương. Bấm lại không tạo trùng."),
                     QStringLiteral("Creates Annual (12 days), Sick (unlimited) and Unpaid leave. Re-running adds nothing.")),
            12, 400, palette::muted);
        note->setObjectName(QStringLiteral("leaveTypesDefaultsNote"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        column->addWidget(note);
    }
    column->addStretch(2);
    return face;
}

QWidget *LeaveTypesList::buildRow(const LeaveType &type, bool mayWrite)
{
    const AppLocalizations t = appTextsOf(m_container);
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = new ElidedLabel(type.name, appFont(14, 600), palette::ink);
    name->setObjectName(QStringLiteral("leaveTypeName"));
    names->addWidget(name);
    QLabel *allowance = plainLabel(leaveAllowanceText(type.annualQuotaDays, t), 12.5, 400, palette::muted);
    allowance->setObjectName(QStringLiteral("leaveTypeAllowance"));
    names->addWidget(allowance);
    // The names take all the spare width, which keeps the chip and the buttons at the right edge
    // of the card whatever the length of the name.
    line->addLayout(names, 1);
    auto *chip = type.isPaid ? new StatusChip(pickText(t, QStringLiteral("Có lương"), QStringLiteral("Paid")),
                                              ChipTone::success, std::nullopt, true)
                             : new StatusChip(pickText(t, QStringLiteral("Không lương"), QStringLiteral("Unpaid")),
                                              ChipTone::neutral, std::nullopt, true);
    chip->setObjectName(QStringLiteral("leaveTypePaidChip"));
    line->addWidget(chip, 0, Qt::AlignVCenter);
    if (mayWrite) {
        const QPointer<LeaveTypesList> self(this);
        ProviderContainer *c = &m_container;
        // The type is captured by value, because the reference passed to buildRow need not last
        // until the button is pressed.
        auto *edit = new IconTextButton(QStringLiteral("edit"), pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")),
                                        [self, c, type] {
                                            if (self)
                                                startLeaveTypeForm(self, *c, type);
                                        }, 18, 40);
        edit->setObjectName(QStringLiteral("leaveTypeEdit"));
        line->addWidget(edit, 0, Qt::AlignVCenter);
        auto *remove = new IconTextButton(QStringLiteral("delete_forever"), pickText(t, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                                          [self, type] {
                                              if (self)
                                                  self->deleteType(type);
                                          }, 18, 40);
        remove->setObjectName(QStringLiteral("leaveTypeDelete"));
        remove->setColour(palette::errorText);
        line->addWidget(remove, 0, Qt::AlignVCenter);
    }
    auto *card = new AppCard(content, QMargins(16, 12, 12, 12));
    card->setObjectName(QStringLiteral("leaveTypeRow"));
    // Every row has the same object name, so the id is what tells one card from another.
    card->setProperty("typeId", type.id);
    return card;
}

void LeaveTypesList::createDefaults()
{
    ProviderContainer *c = &m_container;
    // The host is made here, while the widget certainly exists, and the task captures it in place
    // of this. The write can therefore finish after the list has been rebuilt or closed.
    const OutcomeHost host(this);
    runDetached(
        [host, c]() {
            // The repository and the store id are supplied by runLeaveTypeWrite when it makes the
            // call, so nothing about the session is captured here.
            return runLeaveTypeWrite(host, c, [](std::shared_ptr<HrRepository> repository, QString storeId) {
                return createDefaultLeaveTypes(std::move(repository), std::move(storeId));
            });
        },
        QStringLiteral("[attendance] loại phép mặc định"));
}

void LeaveTypesList::deleteType(const LeaveType &type)
{
    ProviderContainer *c = &m_container;
    const OutcomeHost host(this);
    // The id is copied because type refers to the value captured by the row's button, and that
    // goes away with the row when the list is rebuilt, possibly while the delete is still running.
    const QString id = type.id;
    runDetached(
        [host, c, id]() {
            return runLeaveTypeWrite(host, c, [id](std::shared_ptr<HrRepository> repository, QString storeId) {
                return deleteLeaveType(std::move(repository), std::move(storeId), id);
            });
        },
        QStringLiteral("[attendance] xoá loại phép"));
}

}  // namespace quoven
