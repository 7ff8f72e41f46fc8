#pragma once

#include <QLayout>
#include <functional>

namespace quoven {

// Lays its items out in lines that wrap at the width it is given. With a
// column rule, every item of a line is (W − h × (n − 1)) / n wide for the n
// the rule gives W; otherwise items keep their own width and wrap when the
// next one no longer fits. With `lastAtEnd`, a last item that shares the
// first line sits at its right end (a title with its controls).
class ZnsFlowLayout final : public QLayout
{
    Q_OBJECT
public:
    ZnsFlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent = nullptr);
    ~ZnsFlowLayout() override;

    void setColumnRule(std::function<int(int width)> rule) { m_columns = std::move(rule); }
    void setLastAtEnd(bool lastAtEnd) { m_lastAtEnd = lastAtEnd; }
    // The number of lines at `width`.
    int lineCount(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places (unless only measuring) and returns the height and line count.
    std::pair<int, int> arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_h;
    int m_v;
    std::function<int(int)> m_columns;
    bool m_lastAtEnd = false;
};

}  // namespace quoven
