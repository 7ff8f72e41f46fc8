#pragma once

#include "ui/PressScaleButton.h"

#include <QList>

namespace quoven {

class ElidedLabel;

// One row of a settings list: its icon in a small tinted square, the title
// on one line (cut with an ellipsis) and a right chevron.
class SettingsMenuRow final : public PressScaleButton
{
    Q_OBJECT
public:
    SettingsMenuRow(const QString &iconName, const QString &title, std::function<void()> onPressed,
                    QWidget *parent = nullptr);
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ElidedLabel *m_title;
};

// A card holding rows with a thin line between them.
QWidget *settingsMenuCard(const QList<QWidget *> &rows, QWidget *parent = nullptr);

}  // namespace quoven
