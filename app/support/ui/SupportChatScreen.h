#pragma once

#include "support/ui/SupportChatViews.h"
#include "support/ui/SupportMessageList.h"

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
class SupportMessageList;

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
    SupportMessageList *messageList() const { return m_list; }
    QWidget *olderButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void renderActions();
    void renderBody();
    void renderBottom();
    void renderResolvedBanner();
    void renderChips();
    void buildActions();
    void showSendFailure();
    void showUploadFailure(const QString &message);
    bool isWide() const;

    ProviderContainer &m_container;
    Settings m_settings;
    SupportChatController *m_controller = nullptr;
    QWidget *m_actions = nullptr;
    QHBoxLayout *m_actionsLayout = nullptr;
    // The picker and the reload button stay for the page's life and are
    // updated in place: each starts work whose first report re-renders the
    // actions while the control is still inside its own signal.
    AppComboBox *m_sessionPicker = nullptr;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipsLayout = nullptr;
    QWidget *m_reload = nullptr;
    SupportResolvedBanner *m_resolvedBanner = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    QWidget *m_resolvedSlot = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingFace = nullptr;
    QWidget *m_failedFace = nullptr;
    QWidget *m_emptyFace = nullptr;
    SupportMessageList *m_list = nullptr;
    QWidget *m_bottomSlot = nullptr;
    QVBoxLayout *m_bottomLayout = nullptr;
    QPointer<QWidget> m_bottom;
    QPointer<SupportComposer> m_composer;
    QString m_bottomKind;
    bool m_composerNarrow = false;
    bool m_wideShown = true;
    QString m_draft;
    QString m_chipsKey;
};

}  // namespace quoven
