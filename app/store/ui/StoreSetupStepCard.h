#pragma once

#include <QFrame>

class QLabel;

namespace quoven {

// One step of the store set-up: a white card whose border and round badge
// turn green with a check once the step is done, else grey with its number.
class StoreSetupStepCard : public QFrame
{
    Q_OBJECT
public:
    StoreSetupStepCard(int number, const QString &title, const QString &explanation, QWidget *content,
                       QWidget *parent = nullptr);

    void setDone(bool done);
    // New title and explanation (a language switch); the content stays.
    void setTexts(const QString &title, const QString &explanation);
    bool isDone() const { return m_done; }

private:
    int m_number;
    bool m_done = false;
    QLabel *m_badge = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_explanation = nullptr;
};

}  // namespace quoven
