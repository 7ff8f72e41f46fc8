#pragma once

#include <QList>
#include <QWidget>

namespace quoven {

// The spread of a dish's stars: one segment per star level with ratings
// (1★ red … 5★ dark green), each as wide as its share, on a bar with
// curved ends; one plain grey bar when there are none. The segments are
// children named "dish-dist-" and the star number.
class RatingDistributionBar final : public QWidget
{
    Q_OBJECT
public:
    RatingDistributionBar(const QList<qint64> &counts, int height, QWidget *parent = nullptr);

    // The share of the whole width of a star level (1 … 5).
    double shareOf(int star) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static QColor colourOf(int star);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qint64> m_counts;
    qint64 m_total = 0;
    int m_height;
};

}  // namespace quoven
