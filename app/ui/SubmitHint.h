#pragma once

#include <QLabel>

namespace quoven {

// The line under a submit button while the button is disabled: #5D6F6A, 13,
// line height 1.35, wrapping, 8 below the button (the caller's spacing).
class SubmitHint final : public QLabel
{
    Q_OBJECT
public:
    SubmitHint(const QString &text, Qt::Alignment align, const QString &key, QWidget *parent = nullptr);
};

}  // namespace quoven
