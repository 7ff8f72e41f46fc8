/*
 * Stacks a label, a value that shrinks to fit and an optional note on a card, and works out the
 * height such tiles need.
 */
#include "reports/ui/MetricTile.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QVBoxLayout>

namespace quoven {

MetricTile::MetricTile(const QString &label, const QString &value, const std::optional<QString> &note,
                       QWidget *parent)
    : ReportCardBox(20, parent)
{
    setObjectName(QStringLiteral("metricTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);
    layout->addWidget(makeReportLabel(label, 13, 400, palette::muted, 1, this));
    auto *valueText = new FitTextLabel(value, appFont(24, 800), palette::ink, this);
    valueText->setObjectName(QStringLiteral("metricValue"));
    layout->addWidget(valueText);
    if (note) {
        QLabel *noteLabel = makeReportLabel(*note, 11, 400, palette::muted, 2, this);
        noteLabel->setObjectName(QStringLiteral("metricNote"));
        layout->addWidget(noteLabel);
    }
    // Spare height goes below the content, so tiles with and without a note keep their values
    // level.
    layout->addStretch(1);
}

int metricTileHeight()
{
    const int label = QFontMetrics(appFont(13, 400)).lineSpacing();
    const int value = QFontMetrics(appFont(24, 800)).lineSpacing();
    const int note = QFontMetrics(appFont(11, 400)).lineSpacing();
    // Room for two note lines is counted even for a tile without a note. Line spacings of 16, 28
    // and 14 give 34 + 16 + 6 + 28 + 6 + 28 = 118.
    return std::max(96, 34 + label + 6 + value + 6 + 2 * note);
}

}  // namespace quoven
