/*
 * Lays out a dashboard figure with its label on top and its value, change chip and optional
 * sparkline at the bottom. The two constructors differ only in the value widget they make, a fixed
 * text or a counting number, and both then pass it to build, which does the shared layout. The
 * accessors for the sparkline and the counting figure return null when the tile has none.
 */
#include "reports/ui/KpiTile.h"

#include "ui/PainterWidgets.h"
#include "ui/ValueMotion.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

KpiTile::KpiTile(const QString &label, const QString &value, const KpiDelta &delta, const QList<double> &points,
                 bool wide, const std::optional<QString> &suffix, QWidget *parent)
    : ReportCardBox(16, parent)
{
    auto *valueText = new FitTextLabel(value, appFont(wide ? 26 : 22, 700), palette::ink, this);
    build(label, valueText, delta, points, wide, suffix);
}

KpiTile::KpiTile(const QString &label, const KpiCountUp &value, const KpiDelta &delta, const QList<double> &points,
                 bool wide, const std::optional<QString> &suffix, QWidget *parent)
    : ReportCardBox(16, parent)
{
    m_countUp = new CountUpNumber(value.target, value.animate, value.format, this);
    m_countUp->setFont(appFont(wide ? 26 : 22, 700));
    QPalette colours = m_countUp->palette();
    colours.setColor(QPalette::WindowText, palette::ink);
    m_countUp->setPalette(colours);
    m_countUp->setFitToWidth(true);
    // An ignored width hint lets the layout give the number the column's width however long it is,
    // and fitting to width then deals with the difference.
    m_countUp->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    build(label, m_countUp, delta, points, wide, suffix);
}

QList<QFont> KpiTile::lineFonts(bool wide)
{
    // These must stay the same as the fonts used in the constructors and in build, or a row height
    // worked out from them no longer matches the tile.
    return {appFont(13, 400), appFont(wide ? 26 : 22, 700), appFont(11, 600)};
}

void KpiTile::build(const QString &label, QWidget *valueText, const KpiDelta &delta, const QList<double> &points,
                    bool wide, const std::optional<QString> &suffix)
{
    setObjectName(QStringLiteral("kpiTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    // The stretch between the label and the value keeps them apart; the
    // spacing is only the least gap, small enough that the tile's fixed
    // height holds the value's whole line and the chip.
    layout->setSpacing(2);
    layout->addWidget(makeReportLabel(label, 13, 400, palette::muted, 2, this));
    layout->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto *valueColumn = new QVBoxLayout;
    valueColumn->setSpacing(6);
    valueText->setObjectName(QStringLiteral("kpiValue"));
    valueColumn->addWidget(valueText);
    // A delta text of "+5%" with the suffix "today" gives "+5% today"; without a suffix the text
    // stands alone.
    const QString chipText = suffix ? delta.text + u' ' + *suffix : delta.text;
    m_chip = new StatusChip(chipText, delta.tone, std::nullopt, true, this);
    valueColumn->addWidget(m_chip, 0, Qt::AlignLeft);
    bottom->addLayout(valueColumn, 1);
    // With one point or none, or on a narrow layout, m_sparkline stays null and the value column
    // takes the whole width.
    if (wide && points.size() >= 2) {
        m_sparkline = new Sparkline(points, this);
        m_sparkline->setFixedSize(72, 26);
        bottom->addWidget(m_sparkline, 0, Qt::AlignBottom);
    }
    layout->addLayout(bottom);
}

}  // namespace quoven
