#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace quoven {

// The dashboard tiles' trend line in a 72 × 26 box (nothing with fewer than
// two values).
class Sparkline : public QWidget
{
    Q_OBJECT
public:
    explicit Sparkline(QList<double> values = {}, QWidget *parent = nullptr);
    void setValues(const QList<double> &values);
    const QList<double> &values() const { return m_values; }
    QSize sizeHint() const override { return QSize(72, 26); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
};

// Google's G in a 24 × 24 box (the round Google sign-in button).
class GoogleMark : public QWidget
{
    Q_OBJECT
public:
    explicit GoogleMark(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
