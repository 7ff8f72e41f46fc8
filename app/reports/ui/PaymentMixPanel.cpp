/*
 * Lays out a column of payment methods, each a name and a whole percent over a bar, entirely
 * inside the constructor. The percents are worked out for the whole list at once and then picked
 * by index, so the revenues must be gathered in the order of the methods.
 */
#include "reports/ui/PaymentMixPanel.h"

#include "reports/ReportFormat.h"
#include "reports/ui/ReportWidgets.h"
#include "ui/Format.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

PaymentMixPanel::PaymentMixPanel(const PaymentMix &mix, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentMixPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // Returning here gives the placeholder the column's whole height, since the closing stretch is
    // not added.
    if (mix.methods.isEmpty()) {
        layout->addWidget(new ChartPlaceholder(texts.isVietnamese(), this), 1);
        return;
    }
    QList<double> revenues;
    for (const PaymentMethodShare &method : mix.methods)
        revenues.append(method.revenue);
    // The printed numbers come from this call and the bar lengths from paymentShare. Both are
    // given the same total, so a change of total has to reach both or number and bar drift apart.
    const QList<int> percents = wholePercents(revenues, mix.totalRevenue);
    for (qsizetype i = 0; i < mix.methods.size(); ++i) {
        const PaymentMethodShare &method = mix.methods.at(i);
        auto *entry = new QWidget(this);
        entry->setObjectName(QStringLiteral("paymentMethod-") + method.method.toUpper());
        auto *column = new QVBoxLayout(entry);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->addWidget(makeReportLabel(paymentMethodLabel(method.method, texts), 14, 600, palette::ink, 2, entry), 1);
        QLabel *percent = makeReportLabel(
            QString::number(percents.at(i)) + u'%', 13, 700,
            palette::brandTeal, 1, entry);
        percent->setObjectName(QStringLiteral("paymentShare"));
        top->addWidget(percent);
        column->addLayout(top);
        column->addWidget(new PillBar(paymentShare(method.revenue, mix.totalRevenue), 7, palette::success,
                                      palette::border, palette::gradientEnd, entry));
        layout->addWidget(entry);
    }
    layout->addStretch(1);
}

}  // namespace quoven
