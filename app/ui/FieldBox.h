#pragma once

#include "ui/FieldDecoration.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace quoven {

// The box every field draws around its text box, combo box or suggestion
// box: the decoration of its states (hovered, focused, disabled) with room
// for the focus halo around it. Its content row holds the inner controls.
class FieldBox : public QWidget
{
    Q_OBJECT
public:
    explicit FieldBox(QWidget *parent = nullptr);

    QHBoxLayout *row() const { return m_row; }
    // The inner padding of the content (rounded to whole pixels).
    void setInnerPadding(const QMarginsF &padding);

    // Whose keyboard focus makes the box focused.
    void setFocusSource(QWidget *widget);
    void setDisabledLook(bool disabled);
    void setError(bool error);
    void setRadius(double radius);
    // Replaces the white fill while enabled.
    void setFill(std::optional<QColor> fill);
    void setMinimumBoxHeight(int height);

    bool isFocusedLook() const { return m_focused; }
    bool isDisabledLook() const { return m_disabled; }
    bool hasError() const { return m_error; }
    InteractionStates states() const;
    FieldDecoration decoration() const;
    // The box itself, inside the room kept for the halo.
    QRectF boxRect() const;

Q_SIGNALS:
    void focusedChanged(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // A press on the box outside its editor (its padding, the label inside
    // a boxed field) puts the caret in the editor, as a click on a label does.
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFocusedLook(bool focused);

    QHBoxLayout *m_row;
    QPointer<QWidget> m_focusSource;
    bool m_disabled = false;
    bool m_error = false;
    bool m_hovered = false;
    bool m_focused = false;
    double m_radius = 12;
    std::optional<QColor> m_fill;
};

// Sets up a text box to be drawn by a FieldBox only: no frame, a
// transparent background, the field text style.
void styleBareTextBox(QWidget *textBox, bool muted, int weight = 400);

}  // namespace quoven
