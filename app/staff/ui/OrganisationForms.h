#pragma once

#include "staff/Department.h"
#include "staff/Organisation.h"
#include "staff/Positions.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QFrame>
#include <QWidget>
#include <functional>
#include <optional>

namespace quoven {

class ProviderContainer;

// The thin rule between the organisation page's rows and form sections.
QFrame *organisationRule();

// The chips under a name field that offer the ready-made names the store
// has not got yet ("Gợi ý"); takes no space without names. A press hands
// the name to `onPick`.
class NameSuggestions final : public QWidget
{
    Q_OBJECT
public:
    NameSuggestions(const AppLocalizations &texts, QStringList names, std::function<void(const QString &)> onPick,
                    QWidget *parent = nullptr);
    QStringList names() const { return m_names; }

private:
    QStringList m_names;
};

// The department form: adds without a department, edits with one.
// Completes when the dialog has closed.
QCoro::Task<> showDepartmentForm(QWidget *context, ProviderContainer &container,
                                 std::optional<Department> department = std::nullopt);

// The position form: adds without a position (pre-selecting `departmentId`
// when it names a loaded department), edits with one. It does not open
// when the department list cannot be had. Completes when the dialog has
// closed, or at once when it does not open.
QCoro::Task<> showPositionForm(QWidget *context, ProviderContainer &container, PositionPayRequests pay,
                               std::optional<Position> position = std::nullopt,
                               std::optional<QString> departmentId = std::nullopt);

}  // namespace quoven
