#pragma once

#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class QVBoxLayout;

namespace quoven {

// Columns for a grid `width` wide whose padding takes `horizontalPadding`:
// 3 from 900, 2 from 600, else 1, then fewer while a tile would be narrower
// than `minTileWidth` (tiles `spacing` apart), never below 1.
int responsiveGridColumns(double width, double horizontalPadding, double minTileWidth = 380, double spacing = 10);

// A scrolling grid of `itemCount` tiles whose column count follows its own
// width (responsiveGridColumns). Tiles are built once each and laid out in
// rows of equal cells aligned to the top, the last row filled with empty
// cells; each entry (a tile, or a row when there are several columns) comes
// in staggered by its index under a running page entrance.
class ResponsiveGrid final : public QScrollArea
{
    Q_OBJECT
public:
    struct Settings
    {
        int itemCount = 0;
        std::function<QWidget *(int index)> itemBuilder{};
        QMargins padding{};
        int spacing = 10;
        int minTileWidth = 380;
    };

    explicit ResponsiveGrid(Settings settings, QWidget *parent = nullptr);

    int columns() const { return m_columns; }
    int rowCount() const;
    // The tile of an index (built on first layout).
    QWidget *tile(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout(int columns);

    Settings m_settings;
    QList<QPointer<QWidget>> m_tiles;
    QWidget *m_content;
    QVBoxLayout *m_rows;
    int m_columns = 0;
};

// Side padding by the width it is given: 32 from 900, 24 from 600, else 16;
// `top` and `bottom` as given.
class ResponsivePagePadding final : public QWidget
{
    Q_OBJECT
public:
    ResponsivePagePadding(QWidget *child, int top = 0, int bottom = 0, QWidget *parent = nullptr);
    static int sidePaddingFor(double width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_top;
    int m_bottom;
};

// A column whose one child fills the remaining height, centred across.
class ExpandedBody final : public QWidget
{
    Q_OBJECT
public:
    explicit ExpandedBody(QWidget *child, QWidget *parent = nullptr);
};

}  // namespace quoven
