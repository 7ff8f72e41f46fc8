#pragma once

#include "attendance/AttendanceHistory.h"

#include "core/texts/AppTexts.h"
#include "ui/ChipTone.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace quoven {

// How the history lays out its rows at a window width: cards below 600, a
// table from 600, with its own in–out column from 900.
enum class ShiftHistoryLayout { cards, table, wideTable };

ShiftHistoryLayout shiftHistoryLayoutFor(int windowWidth);

// What one row or card of the history says, as it is painted.
struct ShiftHistoryRowFace
{
    QString name;
    QString sub;    // the date, with " · " and the in–out text where no column holds it
    QString inOut;  // the in–out column's text (wide table only)
    QString hours;
    QString outcome;
    ChipTone tone = ChipTone::neutral;
    QString capLine;     // empty unless the shift was closed for being open on a device
    QString reviewNote;  // empty without a reason or reviewer
    QColor noteColour;   // red for a refused shift, grey otherwise
};

ShiftHistoryRowFace shiftHistoryRowFace(const AppLocalizations &texts, const AttendanceRecord &record,
                                        ShiftHistoryLayout layout);

// The rows of the shift history, painted by one view rather than made of a
// widget per row: 62 days of a large staff are thousands of shifts, and a
// keystroke in the search must not rebuild them. The table's header scrolls
// with its rows; cards are white rounded boxes 8 apart. A row is as tall as
// its lines: the device line of a capped shift and the review note (each at
// most two lines) add to it.
class ShiftHistoryList final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    ShiftHistoryList(AppLocalizations texts, std::shared_ptr<const QList<AttendanceRecord>> records,
                     QWidget *parent = nullptr);

    // The indices into the records that pass the filters, in their order.
    void setShown(QList<int> shown);
    void setLayoutMode(ShiftHistoryLayout layout);
    ShiftHistoryLayout layoutMode() const { return m_layout; }
    bool hasHeader() const { return m_layout != ShiftHistoryLayout::cards; }
    bool showsInOutColumn() const { return m_layout == ShiftHistoryLayout::wideTable; }

    int rowCount() const { return int(m_shown.size()); }
    const AttendanceRecord &recordAt(int row) const { return m_records->at(m_shown.at(row)); }
    ShiftHistoryRowFace faceAt(int row) const { return shiftHistoryRowFace(m_texts, recordAt(row), m_layout); }
    // Where row `row` sits in the viewport now.
    QRect rowRect(int row) const;
    int contentHeight() const
    {
        ensureLayout();
        return m_contentHeight;
    }

    QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Metrics
    {
        int name = 0;  // line spacings of the fonts
        int sub = 0;
        int cell = 0;
        int note = 0;
        int head = 0;
        int chip = 0;
    };

    int noteWidth() const;
    int noteLineCount(const QString &text, int width) const;
    int rowHeightOf(int recordIndex);
    void relayout();
    void ensureLayout() const;
    void doLayout();
    const QPixmap &chipPixmap(const QString &text, ChipTone tone);
    void paintHeader(QPainter &painter, const QRect &rect);
    void paintRow(QPainter &painter, int row, const QRect &rect);
    int paintNotes(QPainter &painter, const ShiftHistoryRowFace &face, int left, int top, int width);

    AppLocalizations m_texts;
    std::shared_ptr<const QList<AttendanceRecord>> m_records;
    QList<int> m_shown;
    ShiftHistoryLayout m_layout = ShiftHistoryLayout::wideTable;
    Metrics m_metrics;
    int m_headerHeight = 0;
    std::vector<int> m_tops;  // per shown row, from the content's top; one more at the end
    int m_contentHeight = 0;
    int m_measuredWidth = -1;
    QHash<qsizetype, int> m_noteHeights;  // extra height of rows with notes, by record index, at m_measuredWidth
    QHash<QString, QPixmap> m_chips;
    bool m_layoutDirty = true;
};

// The data face of one range of the history: the rows the filters keep, or
// the empty sentence when none is left; lays them out again when the window
// crosses 600 or 900. The staff names are folded for the search the first
// time one is needed.
class ShiftHistoryBody final : public QWidget
{
    Q_OBJECT
public:
    ShiftHistoryBody(AppLocalizations texts, QList<AttendanceRecord> records, QString search, bool autoOnly,
                     QWidget *parent = nullptr);

    void setFilter(const QString &search, bool autoOnly);
    // The list, or none while the filters leave nothing.
    ShiftHistoryList *list() const { return m_list; }
    bool showsEmpty() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply();

    AppLocalizations m_texts;
    std::shared_ptr<const QList<AttendanceRecord>> m_records;
    std::vector<QString> m_foldedNames;
    QString m_search;
    bool m_autoOnly;
    QVBoxLayout *m_layout = nullptr;
    QPointer<ShiftHistoryList> m_list;
    QPointer<QWidget> m_empty;
};

}  // namespace quoven
