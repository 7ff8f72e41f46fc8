#pragma once

#include <QWidget>

namespace quoven {

class ProviderContainer;

// The store-wide remote-ordering QR on the tables page: create it, switch it
// on and off, download its image or print it as a poster.
class RemoteQrCard final : public QWidget
{
    Q_OBJECT
public:
    explicit RemoteQrCard(ProviderContainer &container, QWidget *parent = nullptr);
    bool busy() const { return m_busy; }
    // Puts the switch back on the record's value (after a refused change the
    // record is the same, so the face is not rebuilt).
    void resyncSwitch();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildData(bool hasRecord);
    void setBusy(bool busy);
    void openActionDialog();

    ProviderContainer *m_container;
    QWidget *m_description = nullptr;
    QWidget *m_bodyHolder = nullptr;
    bool m_busy = false;
};

}  // namespace quoven
