#pragma once

#include <QWidget>

namespace quoven {

// Five stars of `size` px in a row: the first `score` filled amber
// (#CA8A04), the rest outlined light grey (#E4ECEA). Scores outside 0..5 are
// kept within it.
class ScoreStars final : public QWidget
{
    Q_OBJECT
public:
    explicit ScoreStars(int score, int size = 16, QWidget *parent = nullptr);

    int score() const { return m_score; }
    // How many stars the row has (5 unless set; at least 1). One filled star
    // serves as the mark beside a figure.
    void setStarCount(int count);
    int starCount() const { return m_count; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_score;
    int m_size;
    int m_count = 5;
};

}  // namespace quoven
