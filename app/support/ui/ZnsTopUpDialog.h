#pragma once

#include "core/texts/AppTexts.h"
#include "support/ZnsWallet.h"
#include "ui/QrCode.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quoven {

class AccentButton;
class AppDialog;
class ClockTimer;
class DialogRoute;
class ProviderContainer;

// The bank-transfer QR code of a top-up: 200 px square with 10 px of white
// inside, black modules at error correction L in the smallest version,
// framed by 8 px of white.
class ZnsQrView final : public QWidget
{
    Q_OBJECT
public:
    explicit ZnsQrView(const QString &text, QWidget *parent = nullptr);
    const QrMatrix &matrix() const { return m_matrix; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QrMatrix m_matrix;
};

// The top-up dialog: the QR code, the receiving account, the transfer
// content and the countdown, or the expired note. It asks for the top-up's
// status every 3 s (at most one request at a time) and closes with true once
// it is paid; "Đóng" closes it with false. Its body follows the state each
// second.
class ZnsTopUpDialog final : public QWidget
{
    Q_OBJECT
public:
    ZnsTopUpDialog(ProviderContainer &container, DialogRoute &route, QString storeId, ZnsTopUp topUp,
                   QWidget *parent = nullptr);

    const ZnsTopUp &current() const { return m_current; }
    bool isPolling() const { return m_polling; }
    const std::optional<QString> &errorText() const { return m_error; }
    AppDialog *dialog() const { return m_dialog; }

    // One tick of the status poll (the 3 s timer runs it).
    void pollZnsTopUp();
    // Opens the payment page in the browser, or says why it could not; one
    // opening at a time: while the opener has not answered, the button is
    // held and a second call does nothing.
    void openPaymentPage();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    friend QCoro::Task<> pollZnsTopUpOnce(QPointer<ZnsTopUpDialog> dialog, ProviderContainer *container,
                                          QString storeId, QString topUpId);
    void setCurrent(ZnsTopUp topUp);
    void setPolling(bool polling) { m_polling = polling; }
    void finishPaid();
    void stopTimers();
    bool isClosed() const;
    // Rebuilds the card when what it shows changed; else moves the countdown.
    void refresh();
    void rebuild();

    ProviderContainer *m_container;
    QPointer<DialogRoute> m_route;
    const QString m_storeId;
    const ZnsTopUp m_openedWith;
    ZnsTopUp m_current;
    bool m_polling = false;
    std::optional<QString> m_error;
    ClockTimer *m_pollTimer;
    ClockTimer *m_tickTimer;
    AppLocalizations m_texts;
    QVBoxLayout *m_frame;
    AppDialog *m_dialog = nullptr;
    QLabel *m_waiting = nullptr;
    QPointer<AccentButton> m_openButton;
    bool m_opening = false;
    bool m_shownExpired = false;
};

}  // namespace quoven
