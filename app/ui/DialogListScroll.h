#pragma once

#include <QScrollArea>

namespace quoven {

// A list that scrolls inside a dialog's body, frameless and see-through like
// plainVerticalScroll, made so that it is the one thing there that scrolls.
// It asks for its rows' height up to `maxHeight`. In a body that fills the
// card (AppDialogFit::fill) it gives way down to `leastHeight` in a short
// window. A body that scrolls on its own (auto_, scroll) unrolls it when the
// window is too short for the dialog anyway: every row shows and the body
// scrolls as one, instead of a bar inside a bar.
class DialogListScroll final : public QScrollArea
{
    Q_OBJECT
public:
    DialogListScroll(QWidget *content, int maxHeight, int leastHeight, const QString &objectName = {},
                     QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    bool isUnrolled() const { return m_unrolled; }
    void setUnrolled(bool unrolled);
    // How much taller the list stands unrolled than within its bound.
    int unrolledExtra() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int contentHeight() const;
    int boundedHeight() const;

    int m_maxHeight;
    int m_leastHeight;
    bool m_unrolled = false;
};

}  // namespace quoven
