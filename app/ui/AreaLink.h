#pragma once

#include "ui/PressScaleButton.h"

#include <QString>

namespace quoven {

// A link to another page of the same area: the page's icon (16 px) and
// label (13, weight 600) in the link colour, underlined while hovered.
// The page the user is on is drawn as text in the ink colour and is inert.
class AreaLink final : public PressScaleButton
{
    Q_OBJECT
public:
    AreaLink(QString icon, QString label, bool current, std::function<void()> onTap, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString icon() const { return m_icon; }
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;

    QString m_icon;
    QString m_label;
    bool m_current;
};

}  // namespace quoven
