#pragma once

#include "core/enums/EnumText.h"

#include <QScrollArea>
#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

// How a dialog's body takes its height: `auto_` keeps the body's natural
// height and scrolls it inside the card when the card cannot hold it (its
// DialogListScroll lists then show whole); `fill` gives the body whatever
// height the card has (the body scrolls on its own, if at all, its lists
// giving way); `scroll` always puts the body in a scroll view.
QUOVEN_ENUM(AppDialogFit, auto_, fill, scroll)

// The body of a dialog card laid out by its fit. The scrolling forms ask for
// the body's whole height, so the card is as tall as its content until the
// window is too short; then the body scrolls.
class DialogBodyLayout final : public QScrollArea
{
    Q_OBJECT
public:
    DialogBodyLayout(AppDialogFit fit, QWidget *body, QWidget *parent = nullptr);

    AppDialogFit fit() const { return m_fit; }
    QWidget *body() const { return m_body; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void settleScrollBar();

    AppDialogFit m_fit;
    QWidget *m_body;
};

// The dialog card: an optional title (19 px bold ink), the body and an
// optional row of actions at the end, 10 px apart. A single action whose
// size policy expands spans the card; otherwise actions keep their size
// (shrinking when the row is too narrow, unless they wrap).
class AppDialog final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::optional<QString> title{};
        QWidget *content = nullptr;
        QList<QWidget *> actions{};
        int maxWidth = 400;
        std::optional<int> maxHeight{};
        AppDialogFit fit = AppDialogFit::auto_;
        // The actions keep their whole size, right-aligned, and wrap onto
        // another row (10 px down) when they do not fit side by side, rather
        // than shrinking and cutting their texts short.
        bool wrapActions = false;
    };

    explicit AppDialog(Settings settings, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    DialogBodyLayout *bodyLayout() const { return m_body; }
    QWidget *actionsRow() const { return m_actions; }

    // Shows `actions` at the end of the action row, which stays in view while
    // the body scrolls; they live and hide with `owner` (a form in the body
    // that its view may rebuild).
    void adoptActions(QWidget *owner, const QList<QWidget *> &actions);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void makeActionsRow(bool spans, bool wraps);

    QLabel *m_title = nullptr;
    DialogBodyLayout *m_body = nullptr;
    QWidget *m_actions = nullptr;
};

// A form that may be shown in a dialog's body offers its own buttons (its
// Save) to the card's action row: once the form is shown inside an AppDialog
// they move there, and `ownRow` (the form's own row that held them) hides.
// Outside a dialog they stay where the form put them.
void offerDialogActions(QWidget *form, const QList<QWidget *> &actions, QWidget *ownRow = nullptr);

}  // namespace quoven
