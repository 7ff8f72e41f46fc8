#pragma once

#include <QLayout>
#include <QList>

namespace quoven {

// Lays its items left to right and starts a new line when the next one
// does not fit, `spacing` apart across and down (pill filters that wrap).
class WrapLayout final : public QLayout
{
public:
    explicit WrapLayout(int spacing, QWidget *parent = nullptr);
    ~WrapLayout() override;

    // Lines start at the left unless told Qt::AlignRight (a row of actions
    // that ends at the right edge, wrapping the same way).
    void setLineAlignment(Qt::Alignment alignment) { m_lineAlignment = alignment; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    Qt::Alignment m_lineAlignment = Qt::AlignLeft;
};

}  // namespace quoven
