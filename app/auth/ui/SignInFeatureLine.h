#pragma once

#include <QWidget>

namespace quoven {

// One feature line of the sign-in brand panel: a white icon and a two-line
// text on the gradient.
class SignInFeatureLine : public QWidget
{
    Q_OBJECT
public:
    enum class Icon { receipt, payments, person };
    SignInFeatureLine(Icon icon, const QString &text, QWidget *parent = nullptr);
};

}  // namespace quoven
