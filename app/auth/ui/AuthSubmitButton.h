#pragma once

#include <QString>

class QWidget;

namespace quoven {

class PrimaryButton;

// The sign-in and sign-up pages' wide submit button, 56 px high, and the
// white ring that stands in its middle while a request is out (hidden until
// then).
struct AuthSubmitButton
{
    PrimaryButton *button = nullptr;
    QWidget *ring = nullptr;
};

AuthSubmitButton authSubmitButton(const QString &label, const QString &name, QWidget *parent);

}  // namespace quoven
