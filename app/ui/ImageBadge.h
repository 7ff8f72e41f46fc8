#pragma once

#include <QWidget>

namespace quoven {

class StatusChip;

// A status chip on a white rounded box, laid over a card's picture.
class ImageBadge final : public QWidget
{
    Q_OBJECT
public:
    explicit ImageBadge(StatusChip *chip, QWidget *parent = nullptr);
    StatusChip *chip() const { return m_chip; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusChip *m_chip;
};

}  // namespace quoven
