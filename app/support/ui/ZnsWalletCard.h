#pragma once

#include "support/ZnsWallet.h"
#include "support/ui/ZnsCardParts.h"

#include <QPointer>
#include <optional>

namespace quoven {

class ProviderContainer;
class ZnsFlowLayout;

// One wallet transaction: the type and its details on the left, the signed
// amount (red below 0, green otherwise) over the balance after on the right.
class ZnsWalletEntryRow final : public QWidget
{
    Q_OBJECT
public:
    ZnsWalletEntryRow(const ZnsWalletEntry &entry, const AppLocalizations &texts, QWidget *parent = nullptr);
};

// "Ví tin Zalo": the wallet's fee line, balance, free and remaining
// messages, the low or empty note, one button per offered top-up amount and
// the recent transactions. An amount opens the top-up dialog.
class ZnsWalletCard final : public ZnsCardFrame
{
    Q_OBJECT
public:
    explicit ZnsWalletCard(ProviderContainer &container, QWidget *parent = nullptr);

    const std::optional<qint64> &busyAmount() const { return m_busyAmount; }
    // Marks the amount being created (every amount button disabled) or none.
    void setBusyAmount(std::optional<qint64> amount);
    // Whether a top-up of the store is being created, from this card or
    // from one that is gone.
    bool isBusy() const;

private:
    QWidget *buildData(const ZnsWallet &wallet);
    void applyBusy();

    ProviderContainer *m_container;
    std::optional<qint64> m_busyAmount;
    QPointer<QWidget> m_amounts;
};

// Run by an amount button: creates the top-up, opens its dialog, reloads
// the wallet after it closes and shows the success dialog when it was paid.
// Nothing is sent while a top-up of the store is being created: the
// creation is under way in the container (znsTopUpWriteName), so every
// wallet card holds its amounts meanwhile, one built after the page was
// left and opened again too.
QCoro::Task<> startZnsTopUp(QPointer<ZnsWalletCard> card, ProviderContainer *container, qint64 amount);


}  // namespace quoven
