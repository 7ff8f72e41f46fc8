/*
 * Builds the card shown once an action has succeeded or failed: a painted disc, a title, a message
 * and one or two buttons, handed to an AppDialog that the caller gets back. The success flag picks
 * the colour, icon, texts and buttons together. Whatever runs later (a button press, the focus
 * step, the timed close) reaches the route through a guarded pointer, because it may run after the
 * route has been destroyed.
 */
#include "ui/ResultDialog.h"

#include "ui/theme/Palette.h"
#include "core/time/Clock.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/FieldFrame.h"
#include "ui/Icons.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

using namespace std::chrono_literals;

// A 64 px disc in the colour at 12 % holding a 34 px icon in the colour.
class ResultDisc final : public QWidget
{
public:
    ResultDisc(QColor colour, AppIcon icon)
        : m_colour(std::move(colour))
        , m_icon(icon)
    {
        // The icon rectangle in paintEvent is written for exactly this size, so the two change
        // together.
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::withOpacity(m_colour, 0.12));
        p.drawEllipse(rect());
        // An offset of 15 centres the icon: (64 - 34) / 2.
        paintAppIcon(p, m_icon, QRectF(15, 15, 34, 34), m_colour);
    }

private:
    QColor m_colour;
    AppIcon m_icon;
};

}  // namespace

AppDialog *ResultDialog::build(DialogRoute &route, const AppLocalizations &texts) const
{
    const QColor colour = success ? palette::success : palette::errorRed;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ResultDisc(colour, success ? AppIcon::check : AppIcon::warning), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *title = plainLabel(success ? pickText(texts, QStringLiteral("Thành công"), QStringLiteral("Success"))
                                     : pickText(texts, QStringLiteral("Thất bại"), QStringLiteral("Failed")),
                             19, 800, palette::ink);
    title->setObjectName(QStringLiteral("resultTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(8);
    // Stands in only when message holds no value; a message set to an empty string is shown empty.
    const QString fallback =
        success ? pickText(texts, QStringLiteral("Thao tác đã hoàn tất thành công."),
                           QStringLiteral("The action was completed successfully."))
                : pickText(texts, QStringLiteral("Đã xảy ra lỗi. Vui lòng thử lại."),
                           QStringLiteral("Something went wrong. Please try again."));
    // A widget builder wins over both message and fallback. It runs on each build and its widget
    // is handed to the column, so it has to return a new one each time.
    if (messageWidget) {
        column->addWidget(messageWidget());
    } else {
        auto *text = plainLabel(message.value_or(fallback), 14, 400, palette::muted);
        text->setObjectName(QStringLiteral("resultMessage"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }

    QPointer<DialogRoute> guard(&route);
    QList<QWidget *> actions;
    if (success) {
        actions << new AccentButton(pickText(texts, QStringLiteral("Tiếp tục"), QStringLiteral("Continue")), [guard] {
            if (guard)
                guard->dismiss();
        });
    } else {
        actions << new SecondaryButton(pickText(texts, QStringLiteral("Đóng"), QStringLiteral("Close")), [guard] {
            if (guard)
                guard->dismiss();
        });
        // Only a failure offers a retry; on success onRetry is ignored.
        if (onRetry) {
            // The handler is copied into the button, so a press does not depend on this
            // ResultDialog still existing.
            actions << new AccentButton(pickText(texts, QStringLiteral("Thử lại"), QStringLiteral("Try again")),
                                        [guard, retry = onRetry] {
                                            // The route is told to close before the retry starts,
                                            // and the retry runs even when the route is already
                                            // gone.
                                            if (guard)
                                                guard->dismiss();
                                            retry();
                                        });
        }
    }
    // Lets a lone button stretch in width while its height stays at its hint. Both branches above
    // add at least one button, so front() is valid here and below.
    if (actions.size() == 1)
        actions.front()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The dialog takes the keyboard when it shows, whatever had it under it,
    // so that Return reaches it: its first button ("Tiếp tục", "Đóng") closes.
    QPointer<QWidget> first(actions.front());
    route.whenShown([guard, first] {
        if (!guard)
            return;
        // Activation comes first because a widget receives keyboard focus only in the active
        // window.
        guard->activateWindow();
        if (first)
            first->setFocus(Qt::ActiveWindowFocusReason);
    });

    // The AppDialog gets no title of its own: the title is already in the content column, centred
    // under the disc.
    auto *card = new AppDialog({.title = std::nullopt,
                                .content = content,
                                .actions = actions,
                                .maxWidth = maxWidth,
                                .maxHeight = std::nullopt,
                                .fit = AppDialogFit::auto_});
    card->setObjectName(QStringLiteral("resultDialog"));

    // A failure stays open until it is dismissed, even with autoClose set. The countdown starts
    // inside whenShown, so time spent before the dialog appears does not shorten the 1.6 s.
    if (success && autoClose) {
        route.whenShown([guard] {
            if (!guard)
                return;
            appClock().singleShot(1600ms, guard, [guard] {
                if (guard)
                    guard->dismiss();
            });
        });
    }
    return card;
}

}  // namespace quoven
