#pragma once

#include "core/enums/EnumText.h"
#include "reports/AnalyticsRecords.h"
#include "reports/ui/AnalyticsCardFrame.h"
#include "ui/ChipTone.h"

namespace quoven {

// The trend groups in the pills' order.
QUOVEN_ENUM(NhomXuHuong, tang, giam, moi, ngung)

const QList<ProductTrendRow> &trendGroupRows(const ProductTrends &trends, NhomXuHuong group);
QString trendGroupLabel(const AppLocalizations &texts, NhomXuHuong group);

// Rising, falling, new and stopped items against the period before; one
// reply holds all four groups, so switching group asks for nothing.
class ProductTrendsCard final : public AnalyticsCardFrame<ProductTrends>
{
public:
    ProductTrendsCard(ProviderContainer &container, QString from, QString to, QWidget *parent = nullptr);

    NhomXuHuong selectedGroup() const { return m_group; }
    void selectGroup(NhomXuHuong group);

protected:
    QString buildKey() const override;
    QString title(const AppLocalizations &texts) const override;
    std::optional<QString> subtitleFor(const AppLocalizations &texts, const ProductTrends &value) const override;
    QWidget *buildTrailing(const AppLocalizations &texts, const std::optional<ProductTrends> &value) override;
    QWidget *buildBody(const AppLocalizations &texts, const ProductTrends &value) override;

private:
    NhomXuHuong m_group = NhomXuHuong::tang;
};

// The selected group's items: seven columns from 760 px, five from 520,
// else a list; the elapsed-time note when the range ends today, and the
// summary line.
class ItemTrendPanel final : public QWidget
{
    Q_OBJECT
public:
    ItemTrendPanel(const ProductTrends &trends, NhomXuHuong group, const AppLocalizations &texts,
                   QWidget *parent = nullptr);
    enum Mode { wide = 0, compact = 1, list = 2 };
    static int modeFor(int width);
};

// "Mới" / "New" (info) without a change, else the signed change: success
// from 0 up, destructive below.
ChipTone trendChangeTone(const ProductTrendRow &row);
QString trendChangeText(const AppLocalizations &texts, const ProductTrendRow &row);

// The weekly values as teal bars standing on the bottom edge, each at least
// 0.06 of the height; takes no space without values.
class WeeklyTrendSparkline final : public QWidget
{
    Q_OBJECT
public:
    explicit WeeklyTrendSparkline(QList<qint64> weekly, QWidget *parent = nullptr);

    // The bars' rectangles at the widget's size now.
    QList<QRectF> barRects() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qint64> m_weekly;
};

}  // namespace quoven
