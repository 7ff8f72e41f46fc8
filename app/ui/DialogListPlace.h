#pragma once

#include <QWidget>

namespace quoven {

// The place of a list in a dialog that fills its card (AppDialogFit::fill):
// it asks for `height` whatever the list inside asks for, so the dialog keeps
// its height while a search narrows the list, and gives way down to
// `leastHeight` in a short window rather than running past the card. The
// list inside scrolls on its own; callers give the place its layout.
class DialogListPlace final : public QWidget
{
    Q_OBJECT
public:
    DialogListPlace(int height, int leastHeight, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Also for a card sized by height for width: the layout would take the
    // height for width of a list inside that wraps (a short empty face, one
    // tab of several) past this place's own hint.
    bool hasHeightForWidth() const override;

private:
    int m_height;
};

}  // namespace quoven
