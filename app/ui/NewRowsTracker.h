#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace quoven {

class MotionController;

// What a live list knows about its rows: the ids seen so far, the ids that
// just arrived, a generation bumped by every changed list, and the last
// position of each row. Pure bookkeeping, kept by NewRowsTracker.
class NewRowsState
{
public:
    struct Position
    {
        double y = 0;
        int generation = 0;
    };

    explicit NewRowsState(const QStringList &ids = {}, const QString &scopeKey = {});

    // A new list of ids for the scope key. A list that is only re-ordered
    // makes a new generation with no new ids; the first data and a changed
    // scope key (another filter) animate nothing.
    void update(const QStringList &ids, const QString &scopeKey);

    int generation() const { return m_generation; }
    const QSet<QString> &newIds() const { return m_newIds; }
    const QSet<QString> &knownIds() const { return m_known; }
    QHash<QString, Position> &positions() { return m_positions; }
    const QHash<QString, Position> &positions() const { return m_positions; }

private:
    QStringList m_ids;
    QString m_scopeKey;
    QSet<QString> m_known;
    QSet<QString> m_newIds;
    QHash<QString, Position> m_positions;
    int m_generation = 0;
};

// Wraps a live list (new orders on the dashboard and the orders screen):
// rows that arrive while it is on screen flash brand teal and drop into
// place; rows that move glide to their new place.
class NewRowsTracker : public QWidget
{
    Q_OBJECT
public:
    NewRowsTracker(const QStringList &ids, const QString &scopeKey, QWidget *child = nullptr, QWidget *parent = nullptr);

    // Call before adding or re-ordering the rows of the new list.
    void setRows(const QStringList &ids, const QString &scopeKey);
    NewRowsState &state() { return m_state; }
    const NewRowsState &state() const { return m_state; }
    static NewRowsTracker *enclosing(const QWidget *widget);

Q_SIGNALS:
    void generationChanged(int generation);
    // A growing row changed its height (its neighbours move).
    void tick();

private:
    NewRowsState m_state;
};

// One row of a tracked list.
class SettleInRow : public QWidget
{
    Q_OBJECT
public:
    SettleInRow(const QString &rowId, QWidget *child, double highlightRadius = 12, QWidget *parent = nullptr);

    QString rowId() const { return m_rowId; }
    bool hasPlayed() const { return m_played; }
    MotionController *growController() const { return m_grow; }
    MotionController *settleController() const { return m_settle; }
    MotionController *moveController() const { return m_move; }
    MotionController *flashController() const { return m_flash; }

    // The looks now: height factor, settle and move offsets, flash opacity.
    double heightFactor() const;
    double settleOffset() const;
    double moveOffset() const;
    double flashOpacity() const;

    // Records where the row is now and starts a glide when it moved since an
    // older generation; runs on every move and paint.
    void trackPosition();
    // The row's vertical offset from the tracker (scrolling excluded).
    double positionInTracker() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void attach();
    void checkArrival();
    void applyLooks();
    int childHeight() const;

    QString m_rowId;
    QWidget *m_child;
    QWidget *m_flashLayer;
    double m_radius;
    QPointer<NewRowsTracker> m_tracker;
    MotionController *m_grow;
    MotionController *m_settle;
    MotionController *m_move;
    MotionController *m_flash;
    double m_moveDistance = 0;
    bool m_holding = false;
    bool m_played = false;
    bool m_disabled = false;
};

}  // namespace quoven
