#pragma once

#include "ui/InteractionState.h"

#include <QWidget>

namespace quoven {

// Carries the interaction states of the press button around it to the
// content: the content, plus the current set, read with statesOf().
class FocusStateBox final : public QWidget
{
    Q_OBJECT
public:
    explicit FocusStateBox(QWidget *child, QWidget *parent = nullptr);

    InteractionStates states() const { return m_states; }
    void setStates(InteractionStates states);
    // The set of the nearest box around `widget`; empty when there is none.
    static InteractionStates statesOf(const QWidget *widget);

Q_SIGNALS:
    void statesChanged(quoven::InteractionStates states);

private:
    InteractionStates m_states;
};

}  // namespace quoven
