/*
 * Turns painting into text, so that tests can compare what a widget draws without comparing
 * pixels. QPainter passes state changes and draw calls to the nested engine, which holds the
 * current pen, brush, transform and opacity and appends lines for text and filled shapes. record()
 * runs that path for a widget and returns the lines, and paintRecordsMatch() pairs the entries of
 * two such lists one to one, with a tolerance on position.
 */
#include "PaintRecorder.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextItem>
#include <QWidget>

namespace quoven::test {

class PaintRecorder::Engine final : public QPaintEngine
{
public:
    // AllFeatures makes QPainter hand over transforms and opacity as state instead of working them
    // in itself, so the draw methods have to apply both.
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // The flags name the parts that changed since the last call; the others must keep their stored
    // values.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyOpacity)
            m_opacity = state.opacity();
    }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QPointF p = m_transform.map(at);
        QColor colour = m_pen.color();
        colour.setAlphaF(float(colour.alphaF() * m_opacity));
        // The text goes in last, so that a "%1" inside it is not taken for a placeholder.
        m_lines << QStringLiteral("text %1,%2 %3 %4 %5")
                       .arg(qRound(p.x()))
                       .arg(qRound(p.y()))
                       .arg(colour.name(QColor::HexArgb))
                       .arg(item.font().weight())
                       .arg(item.text());
    }

    // A shape counts as its bounding box after the transform, so a circle and a square of equal
    // extent give the same line.
    void drawPath(const QPainterPath &path) override { fill(m_transform.map(path).boundingRect()); }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fill(m_transform.mapRect(rects[i]));
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fill(m_transform.mapRect(QRectF(rects[i])));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        fill(m_transform.map(QPolygonF(QList<QPointF>(points, points + count))).boundingRect());
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    QStringList m_lines;

private:
    // Shapes without a brush, or with no width or height, leave no line. At opacity 0.5 an opaque
    // black brush is written as #80000000.
    void fill(const QRectF &box)
    {
        if (m_brush.style() == Qt::NoBrush || box.isEmpty())
            return;
        QColor colour = m_brush.color();
        colour.setAlphaF(float(colour.alphaF() * m_opacity));
        m_lines << QStringLiteral("fill %1,%2 %3x%4 %5")
                       .arg(qRound(box.x()))
                       .arg(qRound(box.y()))
                       .arg(qRound(box.width()))
                       .arg(qRound(box.height()))
                       .arg(colour.name(QColor::HexArgb));
    }

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    double m_opacity = 1;
};

PaintRecorder::PaintRecorder(QSize size)
    : m_size(size)
    , m_engine(new Engine)
{
}

PaintRecorder::~PaintRecorder()
{
    delete m_engine;
}

QPaintEngine *PaintRecorder::paintEngine() const
{
    return m_engine;
}

QStringList PaintRecorder::lines() const
{
    return m_engine->m_lines;
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // 25.4 mm per inch at 96 dpi, in whole numbers: 480 pixels give 127 mm.
    case PdmWidthMM: return m_size.width() * 254 / 960;
    case PdmHeightMM: return m_size.height() * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

QStringList PaintRecorder::record(QWidget &widget)
{
    PaintRecorder device(widget.size());
    {
        // The inner scope ends the painter before the lines are read.
        QPainter painter(&device);
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return device.lines();
}

namespace {

struct PaintRecordLine
{
    QString kind;
    int x = 0;
    int y = 0;
    QString rest;  // size (fills), colour, weight and text
};

PaintRecordLine paintRecordLine(const QString &line)
{
    static const QRegularExpression shape(QStringLiteral("^(\\w+) (-?\\d+),(-?\\d+) (.*)$"));
    const QRegularExpressionMatch m = shape.match(line);
    // "text 12,-3 #ff000000 400 Hi" splits into "text", 12, -3 and "#ff000000 400 Hi". A line of
    // another form becomes the kind as a whole, so it matches only the same text.
    if (!m.hasMatch())
        return {line, 0, 0, {}};
    return {m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)};
}

}  // namespace

// Each expected line claims the first unclaimed recorded line of equal kind and rest, whatever its
// place in the list. With slack 1, "fill 10,4 20x6" matches "fill 11,4 20x6" but not "fill 10,4
// 21x6", as sizes get no tolerance. Recorded lines left unclaimed fail too, so duplicates must
// occur equally often.
bool paintRecordsMatch(const QStringList &got, const QStringList &expected, int slack, QString *why)
{
    QList<PaintRecordLine> left;
    for (const QString &line : got)
        left << paintRecordLine(line);
    QList<bool> used(left.size(), false);
    for (const QString &line : expected) {
        const PaintRecordLine want = paintRecordLine(line);
        bool found = false;
        for (qsizetype i = 0; i < left.size() && !found; ++i) {
            const PaintRecordLine &have = left.at(i);
            if (used.at(i) || have.kind != want.kind || have.rest != want.rest || qAbs(have.x - want.x) > slack
                || qAbs(have.y - want.y) > slack)
                continue;
            used[i] = true;
            found = true;
        }
        if (!found) {
            if (why)
                *why = QStringLiteral("not painted: ") + line;
            return false;
        }
    }
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (!used.at(i)) {
            if (why)
                *why = QStringLiteral("painted besides: ") + got.at(i);
            return false;
        }
    }
    return true;
}

}  // namespace quoven::test
