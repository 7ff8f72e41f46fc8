#pragma once

#include "staff/OwnEmployee.h"

#include <QCoro/QCoroTask>
#include <functional>

class QWidget;

namespace quoven {

class ProviderContainer;

// Builds the form shown for the loaded own record (the personal details
// form belongs to the sign-in area; the shell hands it in).
using PersonalDetailsFormBuilder = std::function<QWidget *(ProviderContainer &, const Employee &)>;

// "Personal profile": loads the own employee record with the shared
// load/error/retry view and shows the form for it (an empty record when the
// login has none); "Close" ends it, a tap outside does not.
// Completes when the dialog has closed.
QCoro::Task<> showPersonalProfileDialog(QWidget *context, ProviderContainer &container,
                                        PersonalDetailsFormBuilder buildForm);

}  // namespace quoven
