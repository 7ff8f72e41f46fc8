/*
 * Stacks rows in a column and lets one be dragged to another gap, started by its handle or, if the
 * settings ask for it, by pressing and holding. startDrag() sends the list's address and the row
 * index as mime data, and the drag events of the same list check both before accepting. While the
 * pointer moves, a line marks the gap. A drop ends in onMoved(from, to); the list does not reorder
 * its own rows, so the caller is expected to supply the new order through setRows().
 */
#include "ui/ReorderableList.h"

#include "core/time/Clock.h"
#include "ui/DragHandle.h"
#include "ui/theme/Palette.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Shared by all lists; while it is empty, startDrag() uses QDrag::exec().
ReorderableList::DragRunner &dragRunner()
{
    static ReorderableList::DragRunner runner;
    return runner;
}

// The list whose drag is running; the guard turns null if that list is destroyed meanwhile.
QPointer<ReorderableList> &draggingList()
{
    static QPointer<ReorderableList> list;
    return list;
}

}  // namespace

QString ReorderableList::mimeType()
{
    return QStringLiteral("application/x-quoven-reorderable-row");
}

void ReorderableList::setDragRunner(DragRunner runner)
{
    dragRunner() = std::move(runner);
}

ReorderableList *ReorderableList::runningDrag()
{
    return draggingList();
}

ReorderableList::ReorderableList(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(m_settings.spacing);
    setAcceptDrops(true);
}

void ReorderableList::setRows(const QList<ReorderableRow> &rows)
{
    // Rows are hidden now but deleted later, because a call may come from onMoved, inside the
    // drag's event loop. New rows must therefore not reuse old ones.
    for (const ReorderableRow &old : std::as_const(m_rows)) {
        if (old.row) {
            old.row->hide();
            old.row->deleteLater();
        }
    }
    // Frees the layout items, the trailing stretch among them; the widgets are not theirs to
    // delete.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    m_rows = rows;
    for (int i = 0; i < m_rows.size(); ++i) {
        const ReorderableRow &entry = m_rows.at(i);
        if (!entry.row)
            continue;
        m_column->addWidget(entry.row);
        entry.row->installEventFilter(this);
        if (entry.handle) {
            QPointer<QWidget> row(entry.row);
            connect(entry.handle, &DragHandle::pressed, this, [this, row](QPointF) {
                // Looked up at press time by the guarded row, not captured as a number, so it fits
                // the current order.
                const int index = indexOfRow(row);
                if (m_enabled && index >= 0)
                    startDrag(index);
            });
        }
    }
    // Takes the spare height, so the rows stay together at the top.
    m_column->addStretch(1);
}

int ReorderableList::indexOfRow(const QObject *row) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).row == row)
            return i;
    return -1;
}

bool ReorderableList::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_settings.pressAndHold)
        return QWidget::eventFilter(watched, event);
    const int index = indexOfRow(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton || !m_enabled)
            break;
        m_holdRow = static_cast<QWidget *>(watched);
        m_holdStart = press->globalPosition().toPoint();
        // A hold timer is not cancelled but outdated by its number. Press takes 5, release makes
        // it 6 and the next press 7, so the timer carrying 5 does nothing.
        const quint64 generation = ++m_holdGeneration;
        appClock().singleShot(m_settings.holdTime, this, [this, generation] {
            if (generation != m_holdGeneration || !m_holdRow || !m_enabled)
                return;
            const int held = indexOfRow(m_holdRow);
            // Cleared before the drag, whose nested event loop returns only when the drag is over.
            m_holdRow.clear();
            if (held >= 0)
                startDrag(held);
        });
        break;
    }
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        if (m_holdRow && (move->globalPosition().toPoint() - m_holdStart).manhattanLength()
                             >= QApplication::startDragDistance()) {
            // A pointer that moves is scrolling or pressing, not holding.
            m_holdRow.clear();
            ++m_holdGeneration;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_holdRow.clear();
        ++m_holdGeneration;
        break;
    default:
        break;
    }
    // The filter just watches: the row still receives the events, so its own clicks keep working.
    return QWidget::eventFilter(watched, event);
}

void ReorderableList::startDrag(int index)
{
    QWidget *row = m_rows.value(index).row;
    if (!row)
        return;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    // The list's own address travels too, so a row dropped on another list
    // is refused.
    data->setData(mimeType(), QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(index));
    drag->setMimeData(data);
    // The carried row, 2 % larger.
    const QPixmap shot = row->grab();
    // A shot of 300 × 50 becomes 306 × 51.
    const QSize grown(qRound(shot.width() * 1.02), qRound(shot.height() * 1.02));
    drag->setPixmap(shot.scaled(grown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    drag->setHotSpot(row->mapFromGlobal(QCursor::pos()));
    Q_EMIT dragStarted(index);
    // Both may go inside the drag's nested event loop (a deferred delete of
    // the list runs there): only their guards are read after it.
    const QPointer<ReorderableList> self(this);
    const QPointer<QDrag> carried(drag);
    // Set before the drag runs, so that runningDrag() answers during it.
    draggingList() = this;
    if (dragRunner())
        dragRunner()(drag);
    else
        drag->exec(Qt::MoveAction);
    if (carried)
        carried->deleteLater();
    if (!self)
        return;
    // Another list may have started a drag meanwhile; its entry is left alone.
    if (draggingList() == self)
        draggingList().clear();
    // Sent however the drag ended, with or without a move.
    Q_EMIT self->dragFinished();
}

// Reads "address index" back and returns -1 for foreign data, another list's row, a malformed
// number or an index beyond the present rows.
int ReorderableList::sourceIndexOf(const QMimeData *data) const
{
    if (!data || !data->hasFormat(mimeType()))
        return -1;
    const QList<QByteArray> parts = data->data(mimeType()).split(' ');
    if (parts.size() != 2 || parts.at(0).toULongLong() != quintptr(this))
        return -1;
    bool ok = false;
    const int index = parts.at(1).toInt(&ok);
    return ok && index >= 0 && index < m_rows.size() ? index : -1;
}

// Slots run from 0 to the row count. With three rows 40 high and no spacing the middles are 19, 59
// and 99, so y = 70 gives slot 2 and y = 110 gives slot 3.
int ReorderableList::slotAt(QPoint pos) const
{
    // The gap before the first row whose middle lies below the pointer.
    for (int i = 0; i < m_rows.size(); ++i) {
        const QWidget *row = m_rows.at(i).row;
        if (row && pos.y() < row->geometry().center().y())
            return i;
    }
    return int(m_rows.size());
}

int ReorderableList::dropIndexAt(QPoint pos, int from) const
{
    // Dragging row 0 to slot 2 gives index 1. Slots 0 and 1, the gaps on either side of that row,
    // both give 0, which dropEvent() treats as no move.
    const int slot = slotAt(pos);
    // Taking the row out first moves every later slot up by one.
    const int to = slot > from ? slot - 1 : slot;
    return std::clamp(to, 0, std::max(0, int(m_rows.size()) - 1));
}

int ReorderableList::gapYFor(int slot) const
{
    if (m_rows.isEmpty())
        return 0;
    if (slot <= 0)
        return m_rows.first().row ? m_rows.first().row->geometry().top() - m_settings.spacing / 2 : 0;
    const QWidget *above = m_rows.value(slot - 1).row;
    // bottom() is the last pixel row inside the widget, hence + 1. A row ending at 39 with spacing
    // 8 puts the line at 44, in the middle of the gap.
    return above ? above->geometry().bottom() + 1 + m_settings.spacing / 2 : 0;
}

void ReorderableList::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_enabled || sourceIndexOf(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ReorderableList::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_enabled || sourceIndexOf(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    m_indicatorY = gapYFor(slotAt(event->position().toPoint()));
    update();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ReorderableList::dragLeaveEvent(QDragLeaveEvent *)
{
    m_indicatorY = -1;
    update();
}

void ReorderableList::dropEvent(QDropEvent *event)
{
    // No leave event follows a drop, so the line is removed here as well.
    m_indicatorY = -1;
    update();
    const int from = sourceIndexOf(event->mimeData());
    if (!m_enabled || from < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int to = dropIndexAt(event->position().toPoint(), from);
    // Called last, as it may replace the rows. The target index counts with the row already taken
    // out: remove at from, then insert at to.
    if (to != from && m_settings.onMoved)
        m_settings.onMoved(from, to);
}

void ReorderableList::paintEvent(QPaintEvent *)
{
    // A negative position means no line to draw.
    if (m_indicatorY < 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::brandTeal);
    p.drawRoundedRect(QRectF(4, m_indicatorY - 1.5, width() - 8, 3), 1.5, 1.5);
}

}  // namespace quoven
