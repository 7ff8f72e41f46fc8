#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

class QDrag;
class QMimeData;
class QVBoxLayout;

namespace quoven {

class DragHandle;

// One row of a reorderable list and its grip.
struct ReorderableRow
{
    QWidget *row = nullptr;
    DragHandle *handle = nullptr;  // none: the row has no grip
};

// A column of rows that the user puts in a new order with drag and drop: a
// press on a row's grip starts the drag at once; with press-and-hold on,
// holding the pointer still on the row for the hold time starts it too. The
// dragged row is carried as a picture 2 % larger; a line marks where it
// will land; dropping it there reports the move. While reordering is off
// (a filtered list) the grips are shown and do nothing.
class ReorderableList : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        int spacing = 10;
        bool pressAndHold = false;
        std::chrono::milliseconds holdTime{500};
        // The row at `from` was dropped so that it now stands at `to`.
        std::function<void(int from, int to)> onMoved;
    };

    explicit ReorderableList(Settings settings, QWidget *parent = nullptr);

    // Replaces the rows (the old ones are deleted).
    void setRows(const QList<ReorderableRow> &rows);
    int rowCount() const { return int(m_rows.size()); }
    QWidget *row(int index) const { return m_rows.value(index).row; }
    void setReorderEnabled(bool enabled) { m_enabled = enabled; }
    bool isReorderEnabled() const { return m_enabled; }

    // The index a row dropped at `pos` (in this widget) takes in the new
    // order when it comes from `from`.
    int dropIndexAt(QPoint pos, int from) const;
    // The insertion line's y while a drag is over the list; -1 otherwise.
    int indicatorY() const { return m_indicatorY; }

    // The MIME type a dragged row travels as.
    static QString mimeType();

    // Runs a drag once built (QDrag::exec by default); tests put their own.
    using DragRunner = std::function<void(QDrag *drag)>;
    static void setDragRunner(DragRunner runner);

    // The list whose drag is running now, if any: QDrag::exec runs a nested
    // event loop, in which a reload must not delete the list under it.
    static ReorderableList *runningDrag();

Q_SIGNALS:
    // A drag of the row at `index` has started.
    void dragStarted(int index);
    // The drag started by this list has ended (dropped or abandoned).
    void dragFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startDrag(int index);
    int indexOfRow(const QObject *row) const;
    int sourceIndexOf(const QMimeData *data) const;
    int gapYFor(int slot) const;
    int slotAt(QPoint pos) const;

    Settings m_settings;
    QVBoxLayout *m_column;
    QList<ReorderableRow> m_rows;
    bool m_enabled = true;
    int m_indicatorY = -1;
    // Press-and-hold: the row pressed and where, until it moves or lifts.
    QPointer<QWidget> m_holdRow;
    QPoint m_holdStart;
    quint64 m_holdGeneration = 0;
};

}  // namespace quoven
