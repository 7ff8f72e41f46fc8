#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>

class QWidget;

namespace quoven::test {

// Renders a widget (and its children) into a device that paints nothing but
// writes down what was drawn: every text run as "text x,y #colour weight"
// at its baseline, and every filled shape as "fill x,y wxh #colour", in the
// widget's coordinates, rounded to whole pixels. Two builds of a card that
// show the same cells record the same lines, however they are made up of
// widgets.
class PaintRecorder final : public QPaintDevice
{
public:
    explicit PaintRecorder(QSize size);
    ~PaintRecorder() override;

    static QStringList record(QWidget &widget);

    QPaintEngine *paintEngine() const override;
    QStringList lines() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    class Engine;
    Engine *m_engine;
};

// Whether two recordings match: the same lines in the same order, each
// position within `slack` pixels. The first difference in `why`.
bool paintRecordsMatch(const QStringList &got, const QStringList &expected, int slack, QString *why);

}  // namespace quoven::test
