/*
 * Shows a short-lived error bar as a child widget laid over its window, outside the window's
 * layout. Because no layout places it, the bar watches the window for resizes and sets its own
 * geometry. The close button and the timer both end in close(), which also deletes the bar.
 */
#include "ui/ErrorInfoBar.h"

#include "core/time/Clock.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/theme/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quoven {

namespace {

constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;

}  // namespace

ErrorInfoBar::ErrorInfoBar(const QString &message, QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("errorInfoBar"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 6, 8);
    row->setSpacing(8);
    m_label = plainLabel(message, 13, 600, palette::errorText, this);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setObjectName(QStringLiteral("errorInfoBarMessage"));
    row->addWidget(m_label, 1);
    m_close = new IconTextButton(KitGlyph::cross, QString(), [this] { close(); }, 14, 32, this);
    m_close->setObjectName(QStringLiteral("errorInfoBarClose"));
    m_close->setColour(palette::errorText);
    row->addWidget(m_close, 0, Qt::AlignTop);
    window->installEventFilter(this);
    // The close button may have deleted the bar before the time is up; the guarded pointer is then
    // null and nothing happens.
    const QPointer<ErrorInfoBar> self(this);
    appClock().singleShot(errorInfoBarTime, this, [self] {
        if (self)
            self->close();
    });
    place();
    show();
    raise();
}

QString ErrorInfoBar::message() const
{
    return m_label->text();
}

bool ErrorInfoBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ErrorInfoBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // Centred with 16 px margins: a 400 px window gives a bar 368 px wide, a 1000 px one the full
    // 560 at x = 220.
    const int width = qMin(kMaxWidth, qMax(0, window->width() - 2 * kMargin));
    // Wrapped text makes the height depend on the width. Without a usable heightForWidth() the
    // size hint serves, and 44 px is the floor.
    const int height = qMax(44, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    setGeometry((window->width() - width) / 2, kMargin, width, height);
}

void ErrorInfoBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half the 1.5 px pen, so the outline is not cut at the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
    painter.fillPath(path, QColor(0xFD, 0xE7, 0xE9));
    painter.setPen(QPen(palette::errorRed, 1.5));
    painter.drawPath(path);
}

ErrorInfoBar *showErrorInfoBar(QWidget *context, const QString &message)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    // Bars are direct children of their window, so this search finds the ones shown here and
    // leaves those of other windows alone.
    for (ErrorInfoBar *old : window->findChildren<ErrorInfoBar *>(Qt::FindDirectChildrenOnly))
        old->close();
    return new ErrorInfoBar(message, window);
}

}  // namespace quoven
