#include "reports/ui/KpiTile.h"

#include "ui/PainterWidgets.h"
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
    setObjectName(QStringLiteral("kpiTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(8);
    layout->addWidget(makeReportLabel(label, 13, 400, palette::muted, 2, this));
    layout->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto *valueColumn = new QVBoxLayout;
    valueColumn->setSpacing(6);
    auto *valueText = new FitTextLabel(value, appFont(wide ? 26 : 22, 700), palette::ink, this);
    valueText->setObjectName(QStringLiteral("kpiValue"));
    valueColumn->addWidget(valueText);
    const QString chipText = suffix ? delta.text + u' ' + *suffix : delta.text;
    m_chip = new StatusChip(chipText, delta.tone, std::nullopt, true, this);
    valueColumn->addWidget(m_chip, 0, Qt::AlignLeft);
    bottom->addLayout(valueColumn, 1);
    if (wide && points.size() >= 2) {
        m_sparkline = new Sparkline(points, this);
        m_sparkline->setFixedSize(72, 26);
        bottom->addWidget(m_sparkline, 0, Qt::AlignBottom);
    }
    layout->addLayout(bottom);
}

}  // namespace quoven
