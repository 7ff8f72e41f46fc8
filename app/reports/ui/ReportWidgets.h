#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace quoven {

// Small pieces the report cards and charts share.

// A plain-text label in the app font at `px`/`weight`, in `colour`, word
// wrapped and cut to `maxLines` lines (1: one line with an ellipsis).
QLabel *makeReportLabel(const QString &text, double px, int weight, const QColor &colour, int maxLines = 1,
                        QWidget *parent = nullptr);

// A one-line QLabel that ends in an ellipsis when its text does not fit;
// text() stays the whole text.
class ReportLineLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit ReportLineLabel(const QString &text, QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// White box with a 1.5 px light border and the given corner radius; the
// border colour can be changed (the compact low-stock card's accent).
class ReportCardBox : public QWidget
{
    Q_OBJECT
public:
    explicit ReportCardBox(int radius = 16, QWidget *parent = nullptr);
    void setBorderColour(const QColor &colour);
    QColor borderColour() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    QColor m_border;
};

// A pill-shaped linear bar: a track with a fill of `fraction` (kept within
// 0..1); the fill is a horizontal gradient when `fillEnd` is valid.
class PillBar final : public QWidget
{
    Q_OBJECT
public:
    PillBar(double fraction, int height, QColor fill, QColor track, QColor fillEnd = {}, QWidget *parent = nullptr);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
    int m_height;
    QColor m_fill;
    QColor m_track;
    QColor m_fillEnd;
};

// One line of text at its natural size, scaled down as a whole when wider
// than the widget, kept left-aligned.
class FitTextLabel final : public QWidget
{
    Q_OBJECT
public:
    FitTextLabel(QString text, QFont font, QColor colour, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    // The scale the text is painted at (1 when it fits).
    double scale() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
};

// The face of a chart or list with nothing to draw.
class ChartPlaceholder final : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPlaceholder(bool vietnamese, QWidget *parent = nullptr);
};

}  // namespace quoven
