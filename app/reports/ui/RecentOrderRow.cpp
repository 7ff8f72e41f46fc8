#include "reports/ui/RecentOrderRow.h"

#include "reports/ui/DashboardCardRules.h"
#include "reports/ui/ReportWidgets.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

RecentOrderRow::RecentOrderRow(const RecentOrder &order, const AppLocalizations &texts, bool wide, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recentOrderRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);
    QLabel *number = makeReportLabel(u'#' + QString::number(order.number), 13, 700, palette::ink, 1, this);
    QLabel *summary = makeReportLabel(order.summary, 13, 400, palette::ink, 1, this);
    const QString place = recentOrderPlace(texts, order);
    QLabel *total = makeReportLabel(formatMoney(order.total), 13, 700, palette::ink, 1, this);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const RecentOrderChip chipValue = recentOrderChip(texts, order);
    auto *chip = new StatusChip(chipValue.text, chipValue.tone, std::nullopt, true, this);
    chip->setObjectName(QStringLiteral("recentOrderStatus"));
    if (wide) {
        number->setFixedWidth(64);
        row->addWidget(number);
        row->addWidget(summary, 1);
        QLabel *table = makeReportLabel(place, 13, 700, palette::muted, 1, this);
        table->setObjectName(QStringLiteral("recentOrderPlace"));
        table->setFixedWidth(90);
        row->addWidget(table);
        total->setFixedWidth(110);
        row->addWidget(total);
        auto *chipBox = new QWidget(this);
        chipBox->setFixedWidth(108);
        auto *chipLayout = new QHBoxLayout(chipBox);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        chipLayout->addStretch(1);
        chipLayout->addWidget(chip);
        row->addWidget(chipBox);
        return;
    }
    number->setFixedWidth(52);
    row->addWidget(number, 0, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(summary);
    QLabel *table = makeReportLabel(place, 12, 400, palette::muted, 1, this);
    table->setObjectName(QStringLiteral("recentOrderPlace"));
    middle->addWidget(table);
    row->addLayout(middle, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(total, 0, Qt::AlignRight);
    right->addWidget(chip, 0, Qt::AlignRight);
    row->addLayout(right);
}

}  // namespace quoven
