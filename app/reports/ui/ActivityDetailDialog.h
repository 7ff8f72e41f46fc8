#pragma once

#include "reports/StaffActivity.h"

#include <QString>
#include <QWidget>

class QGridLayout;

namespace quoven {

class DialogRoute;

// The body of "Chi tiết hoạt động": the action and kind chips, who and when,
// the resource, then every detail the server recorded in its own order, with
// secrets written as changed rather than shown.
class ActivityDetailDialog final : public QWidget
{
    Q_OBJECT
public:
    ActivityDetailDialog(const StaffActivity &activity, const QString &language, QWidget *parent = nullptr);

    // The label and value texts of the rows, top to bottom.
    QList<std::pair<QString, QString>> rows() const { return m_rows; }

private:
    void addRow(QGridLayout *grid, const QString &label, const QString &value);

    QList<std::pair<QString, QString>> m_rows;
};

// Opens the dialog over `context`'s window; "Đóng" / "Close" closes it.
DialogRoute *showActivityDetailDialog(QWidget *context, const StaffActivity &activity, const QString &language);

}  // namespace quoven
