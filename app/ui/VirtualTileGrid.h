#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QMargins>
#include <functional>

namespace quoven {

// A scrolling grid of equal cells, at most `maxCellWidth` wide, that makes
// only the tiles in view (and a row either side): a long list costs what a
// screenful costs, on first paint and on every change. Tiles come from the
// factory and are dropped when they scroll out of view.
class VirtualTileGrid final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Settings
    {
        int maxCellWidth = 287;  // 0: one full-width column
        int cellHeight = 332;
        int rowSpacing = 16;
        int columnSpacing = 17;
        QMargins padding{};
    };
    using Factory = std::function<QWidget *(int index)>;

    explicit VirtualTileGrid(Settings settings, QWidget *parent = nullptr);

    // Replaces the tiles: `count` of them, made by `factory` when they come
    // into view. With `keyOf`, a tile in view under the same key before and
    // after is kept instead of made again (the caller vouches that a key
    // still shows the same thing).
    void setTiles(int count, Factory factory, std::function<QString(int index)> keyOf = {});
    int count() const { return m_count; }
    int columns() const;
    // The tile at `index` when it is made (in view), else null.
    QWidget *tileAt(int index) const { return m_tiles.value(index); }
    int madeTileCount() const { return int(m_tiles.size()); }
    QRect cellRect(int index) const;  // in content coordinates
    int contentHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void relayout();
    void fillView();

    Settings m_settings;
    int m_count = 0;
    Factory m_factory;
    std::function<QString(int)> m_keyOf;
    QHash<int, QWidget *> m_tiles;
    QHash<QString, QWidget *> m_spare;  // kept tiles waiting for their new place
};

// Its children side by side, `spacing` apart, wrapping onto new lines
// `lineSpacing` apart when the width runs out.
class WrapRow final : public QWidget
{
    Q_OBJECT
public:
    explicit WrapRow(int spacing = 8, int lineSpacing = 8, QWidget *parent = nullptr);
    void addWidget(QWidget *child);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int place(int width, bool apply);

    int m_spacing;
    int m_lineSpacing;
    QList<QWidget *> m_children;
};

}  // namespace quoven
