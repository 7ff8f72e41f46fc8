#pragma once

#include "attendance/ShiftTemplates.h"

#include <QWidget>
#include <functional>

namespace quoven {

// A shift template to choose in the Assign dialog: its name and below it
// its times; the chosen one has a teal border on a light teal fill.
class ShiftTile final : public QWidget
{
    Q_OBJECT
public:
    ShiftTile(const ShiftTemplate &shift, bool chosen, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QString shiftId() const { return m_id; }

    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QString m_name;
    QString m_times;
    bool m_chosen;
    std::function<void()> m_onTap;
};

}  // namespace quoven
