#pragma once

#include "core/texts/AppTexts.h"

#include <QWidget>

class QLabel;

namespace quoven {

// Over a cut reply: only the `count` most recent activities came back, and
// a narrower range shows them all. A blue-tinted box across the page.
class ActivityCapNotice final : public QWidget
{
    Q_OBJECT
public:
    ActivityCapNotice(qsizetype count, const AppLocalizations &texts, QWidget *parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};

}  // namespace quoven
