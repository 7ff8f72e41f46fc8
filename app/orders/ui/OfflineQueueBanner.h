#pragma once

#include "orders/OfflineOrderQueue.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace quoven {

class ProviderContainer;
class SecondaryButton;

// The strip at the top of the order pages that says counter orders wait on
// this device, that the server cannot be reached, or that it refused some;
// with "Sync now" and "View queue". Hidden when there is nothing to say.
class OfflineQueueBanner final : public QWidget
{
    Q_OBJECT
public:
    explicit OfflineQueueBanner(ProviderContainer &container, QWidget *parent = nullptr);

    QString shownText() const;
    QColor toneColour() const { return m_tone; }
    bool warns() const { return m_warns; }
    SecondaryButton *syncButton() const { return m_sync; }
    SecondaryButton *viewButton() const { return m_view; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    ProviderContainer &m_container;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    SecondaryButton *m_sync = nullptr;
    SecondaryButton *m_view = nullptr;
    QColor m_tone;
    bool m_warns = false;
};

}  // namespace quoven
