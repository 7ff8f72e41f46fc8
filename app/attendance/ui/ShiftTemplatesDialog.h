#pragma once

#include "attendance/ShiftTemplates.h"

#include <QWidget>
#include <functional>

namespace quoven {

class DialogRoute;
class ProviderContainer;

// The writes the templates dialog offers (only with "hr.operate"); the page
// runs them, so they outlive a list that reloads under the dialog.
struct ShiftTemplateActions
{
    std::function<void()> add;
    std::function<void(const ShiftTemplate &)> edit;
    std::function<void(const ShiftTemplate &)> remove;
};

// "Mẫu ca làm việc": every template of the store, active or not, with its
// swatch, times and the overnight mark; edit, delete and add with
// "hr.operate", read-only without. It follows the list and the permissions
// while open; only "Đóng" closes it.
class ShiftTemplatesPanel final : public QWidget
{
    Q_OBJECT
public:
    ShiftTemplatesPanel(ProviderContainer &container, ShiftTemplateActions actions, QWidget *parent = nullptr);

private:
    void rebuild();
    QWidget *buildList(const QList<ShiftTemplate> &templates);

    ProviderContainer &m_container;
    ShiftTemplateActions m_actions;
    QWidget *m_face = nullptr;
};

QWidget *shiftTemplatesDialogCard(DialogRoute &route, ProviderContainer &container, ShiftTemplateActions actions);

}  // namespace quoven
