/*
 * Builds the body of the activity dialog from top to bottom in the constructor, then wraps it in
 * an app dialog with a close button. Facts and metadata sit in two separate grids, but both are
 * filled through addRow, which also records the texts that rows() reports. The order of the addRow
 * calls is therefore both the order on screen and the order in m_rows.
 */
#include "reports/ui/ActivityDetailDialog.h"

#include "reports/ActivityDescriptions.h"
#include "reports/ActivityLogRules.h"
#include "reports/ui/ActivityLogList.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

namespace {

// A language other than "vi" gets the English text. The literals go through fromUtf8 because the
// Vietnamese ones are not plain ASCII.
QString activityDetailPick(const QString &language, const char *vi, const char *en)
{
    return language == u"vi" ? QString::fromUtf8(vi) : QString::fromUtf8(en);
}

}  // namespace

ActivityDetailDialog::ActivityDetailDialog(const StaffActivity &activity, const QString &language, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activity-detail"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    const ActCat kind = activityKindOf(activity);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto *actionChip = new StatusChip(activityActionLabel(activity.action, language), activityKindTone(kind));
    actionChip->setObjectName(QStringLiteral("activity-detail-action"));
    // The kind already colours the action chip, so its own chip stays neutral and only one of the
    // two carries the tone.
    auto *kindChip = new StatusChip(activityKindLabel(kind, language), ChipTone::neutral);
    kindChip->setObjectName(QStringLiteral("activity-detail-kind"));
    chips->addWidget(actionChip);
    chips->addWidget(kindChip);
    chips->addStretch(1);
    column->addLayout(chips);

    auto *facts = new QGridLayout;
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setHorizontalSpacing(12);
    facts->setVerticalSpacing(8);
    facts->setColumnMinimumWidth(0, 120);
    facts->setColumnStretch(1, 1);
    // The dash stands in for an empty staff name only. An empty resource type or name drops its
    // row instead, so this grid has two rows at least and four at most.
    const QString dash = QString::fromUtf8("—");
    addRow(facts, activityDetailPick(language, "Tên nhân viên", "Staff name"),
           activity.staffName.isEmpty() ? dash : activity.staffName);
    addRow(facts, activityDetailPick(language, "Thời gian", "Time"), activityDetailTimeText(activity.createdAt));
    if (!activity.resourceType.isEmpty())
        addRow(facts, activityDetailPick(language, "Loại đối tượng", "Resource type"),
               resourceTypeLabel(activity.resourceType, language));
    if (!activity.resourceName.isEmpty())
        addRow(facts, activityDetailPick(language, "Đối tượng", "Resource"), activity.resourceName);
    column->addLayout(facts);

    // Without metadata the body ends after the facts, with no divider or heading over an empty
    // section.
    if (!activity.metadata.isEmpty()) {
        auto *divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #E4ECEA;"));
        column->addWidget(divider);
        QLabel *heading = plainLabel(activityDetailPick(language, "Chi tiết", "Details"), 14, 700, palette::ink);
        heading->setObjectName(QStringLiteral("activity-detail-heading"));
        column->addWidget(heading);
        auto *details = new QGridLayout;
        details->setContentsMargins(0, 0, 0, 0);
        details->setHorizontalSpacing(12);
        details->setVerticalSpacing(8);
        // The same 120-pixel label column and 12-pixel gap as in the facts grid, so the values of
        // both grids line up although the grids do not know of each other.
        details->setColumnMinimumWidth(0, 120);
        details->setColumnStretch(1, 1);
        for (const auto &[key, value] : activity.metadata)
            addRow(details, metadataKeyLabel(key, language), metadataValueText(key, value, language));
        column->addLayout(details);
    }
}

void ActivityDetailDialog::addRow(QGridLayout *grid, const QString &label, const QString &value)
{
    // A fresh QGridLayout already reports one row, so the first pair lands in row 1, the next in
    // row 2. The empty row 0 takes no space.
    const int row = grid->rowCount();
    QLabel *name = plainLabel(label, 13, 400, palette::muted);
    // The fixed width with word wrap makes a long label grow downwards; otherwise it would widen
    // the column and push this grid's values out of line with the other's.
    name->setFixedWidth(120);
    name->setWordWrap(true);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel *text = plainLabel(value, 13, 600, palette::ink);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setObjectName(QStringLiteral("activity-detail-value"));
    grid->addWidget(name, row, 0, Qt::AlignTop);
    grid->addWidget(text, row, 1, Qt::AlignTop);
    m_rows.append({label, value});
}

DialogRoute *showActivityDetailDialog(QWidget *context, const StaffActivity &activity, const QString &language)
{
    // The activity and the language are captured as copies, so the builder does not depend on the
    // caller's references staying alive.
    return openAppDialog(context, [activity, language](DialogRoute &route) -> QWidget * {
        // A QPointer turns null when the route is destroyed, so the close action never holds a
        // dangling pointer to it.
        QPointer<DialogRoute> routePtr(&route);
        auto *close = new SecondaryButton(activityDetailPick(language, "Đóng", "Close"), dismissRouteAction(routePtr));
        close->setObjectName(QStringLiteral("activity-detail-close"));
        AppDialog::Settings settings;
        settings.title = activityDetailPick(language, "Chi tiết hoạt động", "Activity detail");
        settings.content = new ActivityDetailDialog(activity, language);
        settings.actions = {close};
        settings.maxWidth = 520;
        return new AppDialog(settings);
    });
}

}  // namespace quoven
