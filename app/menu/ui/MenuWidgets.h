#pragma once

#include "ui/PressScaleButton.h"

#include <QString>
#include <functional>

namespace quoven {

class ContentButton;

// A dialog's submit button while its action runs: a small progress ring in
// place of the label; back to `label` when not busy.
void setButtonBusy(ContentButton *button, bool busy, const QString &label);

// A pressable line of a picker list: the text, a light fill under the
// pointer.
class PickerRow final : public PressScaleButton
{
    Q_OBJECT
public:
    PickerRow(QString text, std::function<void()> onPressed, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A 28 px pill: its label and, with a remove label, a small close button
// (red under the pointer, disabled without `onRemove`); with `onTap` the
// pill itself is pressable (the "add" pill), disabled without it.
class GroupChip final : public PressScaleButton
{
    Q_OBJECT
public:
    GroupChip(QString label, std::function<void()> onRemove, QString removeLabel, std::function<void()> onTap = {},
              QWidget *parent = nullptr);
    QString label() const { return m_label; }
    PressScaleButton *removeButton() const { return m_remove; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    PressScaleButton *m_remove = nullptr;
};

}  // namespace quoven
