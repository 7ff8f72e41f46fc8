/*
 * Lays out a ranked list of best sellers in one pass, in the constructor. The items are cut to the
 * limit, the largest quantity among those kept is found, and each one becomes an entry in the wide
 * or the narrow form. No data is kept afterwards, so other items or another width mode need a new
 * widget. Rank is simply the position in the list received: nothing is sorted here.
 */
#include "reports/ui/DashboardTopList.h"

#include "reports/ui/ReportWidgets.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The size is fixed at a square because drawEllipse() fills the widget's rect; any other shape
// would stretch the circle.
class TopRankBadge final : public QWidget
{
public:
    TopRankBadge(int rank, QWidget *parent)
        : QWidget(parent)
        , m_rank(rank)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::blend(palette::white, palette::withOpacity(palette::brandTeal, 0.14)));
        painter.drawEllipse(rect());
        painter.setPen(palette::brandTeal);
        painter.setFont(appFont(12, 700));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_rank));
    }

private:
    int m_rank;
};

}  // namespace

DashboardTopList::DashboardTopList(const QList<BestSeller> &items, const AppLocalizations &texts, bool wide,
                                   int limit, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardTopList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // A negative limit becomes 0 and leads to the placeholder, whereas mid() given -1 would return
    // the whole list.
    const QList<BestSeller> shown = items.mid(0, std::max(0, limit));
    if (shown.isEmpty()) {
        layout->addWidget(new ChartPlaceholder(texts.isVietnamese(), this), 1);
        return;
    }
    qint64 most = 0;
    for (const BestSeller &b : shown)
        most = std::max(most, b.quantitySold);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const BestSeller &item = shown.at(i);
        const int rank = int(i) + 1;
        auto *entry = new QWidget(this);
        entry->setObjectName(QStringLiteral("topSeller"));
        auto *column = new QVBoxLayout(entry);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        if (wide) {
            row->addWidget(new TopRankBadge(rank, entry));
            row->addWidget(makeReportLabel(item.name, 14, 600, palette::ink, 2, entry), 1);
            row->addWidget(makeReportLabel(QString::number(item.quantitySold)
                                               + pickText(texts, QStringLiteral(" phần"), QStringLiteral(" servings")),
                                           13, 600, palette::muted, 1, entry));
            column->addLayout(row);
        } else {
            row->addWidget(makeReportLabel(QString::number(rank) + QStringLiteral(". ") + item.name, 14, 700,
                                           palette::ink, 2, entry),
                           1);
            row->addWidget(makeReportLabel(QString::number(item.quantitySold), 13, 600, palette::muted, 1, entry));
            column->addLayout(row);
            // Quantities 40, 30 and 10 give fills of 1.0, 0.75 and 0.25. When no quantity is above
            // zero the divisor is 1, which avoids dividing zero by zero.
            const double fill = double(item.quantitySold) / double(most > 0 ? most : 1);
            column->addWidget(new PillBar(fill, 7, palette::brandTeal, palette::border, {}, entry));
        }
        layout->addWidget(entry);
    }
    // Takes up the spare height so that a short list stays at the top.
    layout->addStretch(1);
}

}  // namespace quoven
