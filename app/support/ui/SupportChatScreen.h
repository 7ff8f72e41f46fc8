#pragma once

#include "support/ui/SupportChatViews.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace quoven {

class AppComboBox;
class IconTextButton;
class ProviderContainer;
class SupportChatController;
class SupportComposer;
class SupportMessageBubble;

// The page at "/support": the store's conversation with the support staff.
// It draws the controller's state and calls its operations; the controller
// holds the requests, the poll and the socket.
class SupportChatScreen final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // The settings section header, with the page's actions (`trailing`)
        // beside or under its pills; none shows the actions alone.
        std::function<QWidget *(QWidget *trailing, QWidget *parent)> pageHeader;
    };

    SupportChatScreen(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~SupportChatScreen() override;

    SupportChatController *controller() const { return m_controller; }
    SupportComposer *composer() const { return m_composer; }
    QList<SupportMessageBubble *> bubbles() const;  // oldest first, as shown
    QWidget *olderButton() const { return m_olderButton; }
    QScrollArea *messageList() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void renderActions();
    void renderBody();
    void renderMessages();
    void renderBottom();
    void renderResolvedBanner();
    void showSendFailure();
    void showUploadFailure(const QString &message);
    bool isWide() const;

    ProviderContainer &m_container;
    Settings m_settings;
    SupportChatController *m_controller = nullptr;
    QWidget *m_actions = nullptr;
    QHBoxLayout *m_actionsLayout = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    QWidget *m_resolvedSlot = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingFace = nullptr;
    QWidget *m_failedFace = nullptr;
    QWidget *m_emptyFace = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_olderButton = nullptr;
    QWidget *m_olderRing = nullptr;
    QHash<QString, SupportMessageBubble *> m_bubbles;
    QList<SupportMessageBubble *> m_order;
    QString m_newestShownId;
    QWidget *m_bottomSlot = nullptr;
    QVBoxLayout *m_bottomLayout = nullptr;
    QPointer<QWidget> m_bottom;
    QPointer<SupportComposer> m_composer;
    QString m_bottomKind;
    bool m_composerNarrow = false;
    bool m_wideShown = true;
    QString m_draft;
    QString m_actionsKey;
};

}  // namespace quoven
