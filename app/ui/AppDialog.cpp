#include "ui/AppDialog.h"

#include "ui/theme/Palette.h"
#include "ui/DialogListScroll.h"
#include "ui/FieldFrame.h"
#include "ui/WrapLayout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quoven {

namespace {

constexpr int cardPadding = 24;
constexpr double cardRadius = 8;

// The least height a layout (the scroll area's included) gives the body.
int smallestBodyHeight(const QWidget *body)
{
    if (body->minimumHeight() > 0)
        return body->minimumHeight();
    const QSizePolicy::Policy policy = body->sizePolicy().verticalPolicy();
    if (policy == QSizePolicy::Ignored)
        return 0;
    const int least = body->minimumSizeHint().height();
    return policy & QSizePolicy::ShrinkFlag ? least : std::max(least, body->sizeHint().height());
}

int bodyHeightFor(const QWidget *body, int width)
{
    if (!body)
        return 0;
    const int natural = body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
    // The scroll area never makes the body shorter than its minimum, which
    // its layout sums from heights its fields guessed at a narrower width
    // (a wrapped field message on two lines). The card is sized for the
    // taller of the two, so the body's last lines (the error line) are in
    // the card or reached by its scroll bar.
    return std::max(natural, smallestBodyHeight(body));
}

}  // namespace

DialogBodyLayout::DialogBodyLayout(AppDialogFit fit, QWidget *body, QWidget *parent)
    : QScrollArea(parent)
    , m_fit(fit)
    , m_body(body)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(fit == AppDialogFit::fill ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Transparent, so the card shows through around the body. The selector
    // names this scroll area alone: a scroll area inside the body keeps its
    // own look.
    setObjectName(QStringLiteral("dialogBody"));
    setStyleSheet(QStringLiteral("QScrollArea#dialogBody { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    if (body && fit == AppDialogFit::fill) {
        // A filling body takes the viewport's height as it is, so a list
        // inside it gives way in a short window. The scroll area's own
        // widget would be kept at its full height for its width and cut
        // off at the bottom instead.
        auto *holder = new QVBoxLayout(viewport());
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(body);
        body->setAutoFillBackground(false);
        body->installEventFilter(this);
    } else if (body) {
        // setWidget turns the body's fill back on, so clear it afterwards.
        setWidget(body);
        body->setAutoFillBackground(false);
        body->installEventFilter(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize DialogBodyLayout::sizeHint() const
{
    if (!m_body)
        return {0, 0};
    const QSize hint = m_body->sizeHint();
    return {hint.width(), bodyHeightFor(m_body, hint.width())};
}

QSize DialogBodyLayout::minimumSizeHint() const
{
    // The scrolling forms may shrink to nothing; fill keeps the body's minimum.
    if (m_fit == AppDialogFit::fill && m_body)
        return m_body->minimumSizeHint();
    return {0, 0};
}

int DialogBodyLayout::heightForWidth(int width) const
{
    return bodyHeightFor(m_body, width);
}

bool DialogBodyLayout::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll area does not pass its widget's new size on; the card is
    // sized from this one's hint, so it has to hear that the body changed.
    if (watched == m_body && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        QMetaObject::invokeMethod(this, [this] { settleScrollBar(); }, Qt::QueuedConnection);
    }
    return QScrollArea::eventFilter(watched, event);
}

void DialogBodyLayout::resizeEvent(QResizeEvent *event)
{
    settleScrollBar();
    QScrollArea::resizeEvent(event);
}

void DialogBodyLayout::settleScrollBar()
{
    if (m_fit == AppDialogFit::fill || !m_body)
        return;
    // The scroll area decides on its bar at the viewport's width, which is
    // narrower while the bar shows: wrapped text then takes a line more and
    // keeps the bar, though the body fits the full width it was sized for.
    // Judged with its lists within their bounds: unrolled, they would
    // never fit again once the window grows.
    const QList<DialogListScroll *> lists = m_body->findChildren<DialogListScroll *>();
    int needed = bodyHeightFor(m_body, width());
    for (const DialogListScroll *list : lists)
        if (list->isUnrolled())
            needed -= list->unrolledExtra();
    const bool fits = needed <= height();
    // A body that has to scroll anyway shows its lists whole and scrolls
    // as one, rather than around a list that scrolls too.
    for (DialogListScroll *list : lists)
        list->setUnrolled(!fits);
    const Qt::ScrollBarPolicy policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

AppDialog::AppDialog(Settings settings, QWidget *parent)
    : QWidget(parent)
{
    setMaximumWidth(settings.maxWidth);
    if (settings.maxHeight)
        setMaximumHeight(*settings.maxHeight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QVBoxLayout;
    top->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    top->setSpacing(12);
    if (settings.title) {
        m_title = plainLabel(*settings.title, 19, 700, palette::ink);
        m_title->setWordWrap(true);
        top->addWidget(m_title);
    }
    m_body = new DialogBodyLayout(settings.fit, settings.content);
    top->addWidget(m_body, 1);
    column->addLayout(top, 1);

    if (!settings.actions.isEmpty()) {
        const bool spans = settings.actions.size() == 1
                           && settings.actions.front()->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        makeActionsRow(spans, settings.wrapActions);
        for (QWidget *action : std::as_const(settings.actions))
            m_actions->layout()->addWidget(action);
    }
}

void AppDialog::makeActionsRow(bool spans, bool wraps)
{
    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("dialogActions"));
    if (wraps) {
        auto *rows = new WrapLayout(10, m_actions);
        rows->setLineAlignment(Qt::AlignRight);
        rows->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    } else {
        auto *row = new QHBoxLayout(m_actions);
        row->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
        row->setSpacing(10);
        if (!spans)
            row->addStretch(1);
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(m_actions);
}

void AppDialog::adoptActions(QWidget *owner, const QList<QWidget *> &actions)
{
    if (!owner || actions.isEmpty())
        return;
    if (!m_actions)
        makeActionsRow(false, false);
    for (QWidget *action : actions) {
        if (!action)
            continue;
        action->setParent(m_actions);
        m_actions->layout()->addWidget(action);
        action->setVisible(owner->isVisibleTo(this));
        // The form's view may rebuild it (a reload): its buttons go with it.
        QPointer<QWidget> adopted(action);
        connect(owner, &QObject::destroyed, m_actions, [adopted] { delete adopted.data(); });
    }
    updateGeometry();
}

namespace {

// Moves a form's offered buttons into the action row of the dialog it is
// first shown in, and keeps them shown and hidden with the form.
class DialogActionOffer final : public QObject
{
public:
    DialogActionOffer(QWidget *form, const QList<QWidget *> &actions, QWidget *ownRow)
        : QObject(form)
        , m_form(form)
        , m_ownRow(ownRow)
    {
        for (QWidget *action : actions)
            m_actions.append(action);
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_form)
            return false;
        if (event->type() == QEvent::Show && !m_adopted)
            adopt();
        else if (m_adopted && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            for (const QPointer<QWidget> &action : std::as_const(m_actions))
                if (action)
                    action->setVisible(event->type() == QEvent::Show);
        }
        return false;
    }

private:
    void adopt()
    {
        AppDialog *dialog = nullptr;
        for (QWidget *up = m_form->parentWidget(); up && !dialog; up = up->parentWidget())
            dialog = qobject_cast<AppDialog *>(up);
        if (!dialog)
            return;
        m_adopted = true;
        QList<QWidget *> actions;
        for (const QPointer<QWidget> &action : std::as_const(m_actions))
            if (action)
                actions.append(action);
        if (m_ownRow)
            m_ownRow->hide();
        dialog->adoptActions(m_form, actions);
    }

    QWidget *m_form;
    QPointer<QWidget> m_ownRow;
    QList<QPointer<QWidget>> m_actions;
    bool m_adopted = false;
};

}  // namespace

void offerDialogActions(QWidget *form, const QList<QWidget *> &actions, QWidget *ownRow)
{
    if (form && !actions.isEmpty())
        new DialogActionOffer(form, actions, ownRow);
}

int AppDialog::heightForWidth(int width) const
{
    const int inner = std::max(0, width - 2 * cardPadding);
    int h = 2 * cardPadding;
    if (m_title)
        h += m_title->heightForWidth(inner) + 12;
    h += m_body->heightForWidth(inner);
    // Wrapping actions take as many rows as the card's width needs.
    if (m_actions)
        h += m_actions->hasHeightForWidth() ? m_actions->heightForWidth(width) : m_actions->sizeHint().height();
    return h;
}

void AppDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    p.fillPath(card, palette::white);
    if (m_actions) {
        // The actions sit on the page colour under a hairline, as a footer.
        p.save();
        p.setClipPath(card);
        const QRectF footer(0, m_actions->y(), width(), height() - m_actions->y());
        p.fillRect(footer, palette::pageBackground);
        p.setPen(QPen(palette::border, 1));
        p.drawLine(QPointF(0, footer.top() + 0.5), QPointF(width(), footer.top() + 0.5));
        p.restore();
    }
    p.setPen(QPen(palette::border, 1));
    p.drawPath(card);
}

}  // namespace quoven
