#pragma once

#include "staff/StaffAccount.h"
#include "ui/Buttons.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>

namespace quoven {

class ProviderContainer;

// The accounts the order can go to: active ones other than its carrier, in
// list order.
QList<StaffAccount> deliveryCandidates(const QList<StaffAccount> &accounts, const QString &currentStaffId);

// The body of the choice dialog: the staff list (a loading face while it
// loads, the failure sentence with a retry when it fails, then one button per
// candidate) and, when someone carries the order, the unassign button.
// Pressing a choice calls `choose` with the staff id or the unassign marker.
class DeliveryStaffChoice final : public QWidget
{
    Q_OBJECT
public:
    DeliveryStaffChoice(ProviderContainer &container, QString currentStaffId, std::function<void(QString)> choose,
                        QWidget *parent = nullptr);
};

// "Giao lại" / "Reassign" on the detail dialog of a delivery on its way.
class ReassignDeliveryButton final : public SecondaryButton
{
    Q_OBJECT
public:
    struct Settings
    {
        QString orderId;
        qint64 orderNumber = 0;
        QString currentDeliveryStaffId;
        std::function<void()> onChanged;
    };
    ReassignDeliveryButton(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

private:
    static QCoro::Task<> run(QPointer<ReassignDeliveryButton> self);
    ProviderContainer &m_container;
    Settings m_settings;
};

// Opens the choice dialog and records the choice: true when the assignment
// changed. A refusal of the server shows in a failure dialog (false);
// cancelling sends and shows nothing.
QCoro::Task<bool> reassignDelivery(QWidget *context, ProviderContainer &container, QString orderId,
                                   qint64 orderNumber, QString currentDeliveryStaffId);

}  // namespace quoven
