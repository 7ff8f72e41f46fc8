#include "support/ui/SupportChatScreen.h"

#include "core/texts/AppTexts.h"
#include "support/SupportChatController.h"
#include "support/SupportChatFormat.h"
#include "support/ui/SupportChatViews.h"
#include "ui/AppComboBox.h"
#include "ui/Buttons.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/ErrorViews.h"
#include "ui/IconTextButton.h"
#include "ui/NamedIcons.h"
#include "ui/ProgressRing.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {
constexpr int wideFrom = 600;
}  // namespace

SupportChatScreen::SupportChatScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("support-chat-screen"));
    const AppLocalizations texts = appTextsOf(container);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(16, 12, 16, 16);
    page->setSpacing(12);

    m_actions = new QWidget;
    m_actionsLayout = new QHBoxLayout(m_actions);
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actionsLayout->setSpacing(8);
    QWidget *header = m_settings.pageHeader ? m_settings.pageHeader(m_actions, this) : m_actions;
    // A header that placed the actions in its own row keeps them there:
    // taken out of that row they would sit over the header's first section
    // tab and swallow its clicks.
    if (header != m_actions && !header->isAncestorOf(m_actions))
        m_actions->setParent(header);
    page->addWidget(header);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("support-conversation-panel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
    m_panelLayout->addWidget(new SupportChatHeader(texts, m_panel));

    m_resolvedSlot = new QWidget(m_panel);
    auto *resolvedLayout = new QVBoxLayout(m_resolvedSlot);
    resolvedLayout->setContentsMargins(12, 0, 12, 8);
    m_resolvedSlot->hide();
    m_panelLayout->addWidget(m_resolvedSlot);

    m_body = new QStackedWidget(m_panel);
    m_loadingFace = new LoadingSpinner(32, m_body);
    m_failedFace = new ErrorRetryView(pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")),
                                      [this] { m_controller->load(); }, std::nullopt, m_body);
    m_failedFace->setObjectName(QStringLiteral("support-failed"));
    m_emptyFace = new EmptyState(pickText(texts, QStringLiteral("Chưa có tin nhắn nào. Gửi câu hỏi đầu tiên của bạn."),
                                          QStringLiteral("No messages yet. Send your first question.")),
                                 AppIcon::person, true, m_body);
    m_emptyFace->setObjectName(QStringLiteral("support-empty"));
    m_list = new SupportMessageList(texts, [this] { m_controller->loadOlder(); }, m_body);
    m_body->addWidget(m_loadingFace);
    m_body->addWidget(m_failedFace);
    m_body->addWidget(m_emptyFace);
    m_body->addWidget(m_list);
    m_panelLayout->addWidget(m_body, 1);

    m_bottomSlot = new QWidget(m_panel);
    m_bottomLayout = new QVBoxLayout(m_bottomSlot);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->addWidget(m_bottomSlot);
    page->addWidget(m_panel, 1);

    m_controller = new SupportChatController(container, this);
    connect(m_controller, &SupportChatController::changed, this, [this] { render(); });
    connect(m_controller, &SupportChatController::sent, this, [this](const QString &text) {
        // Words typed while the send ran were not sent: they stay.
        const QString now = m_composer ? m_composer->text() : m_draft;
        if (now != text)
            return;
        m_draft.clear();
        if (m_composer)
            m_composer->setText(QString());
    });
    connect(m_controller, &SupportChatController::sendFailed, this, [this] { showSendFailure(); });
    connect(m_controller, &SupportChatController::uploadFailed, this,
            [this](const QString &message) { showUploadFailure(message); });
    render();
}

SupportChatScreen::~SupportChatScreen()
{
    // The controller goes first, so nothing it reports reaches a half-gone page.
    delete m_controller;
    m_controller = nullptr;
}

bool SupportChatScreen::isWide() const
{
    const QWidget *top = window();
    return (top ? top->width() : width()) >= wideFrom;
}

void SupportChatScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isWide() != m_wideShown || (m_composer && m_composerNarrow == isWide()))
        render();
}

QWidget *SupportChatScreen::olderButton() const
{
    return m_list->olderButton();
}

void SupportChatScreen::render()
{
    if (!m_controller)
        return;
    m_wideShown = isWide();
    m_panel->setStyleSheet(m_wideShown ? QStringLiteral("QWidget#support-conversation-panel { background: white;"
                                                        " border: 1px solid %1; border-radius: 20px; }")
                                             .arg(palette::border.name())
                                       : QString());
    renderActions();
    renderResolvedBanner();
    renderBody();
    renderBottom();
}

void SupportChatScreen::renderActions()
{
    const SupportChatState &state = m_controller->state();
    const AppLocalizations texts = appTextsOf(m_container);
    const std::optional<SupportSummary> &summary = m_controller->summary();
    // Rebuilt only when what it shows changed, so an open drop-down survives
    // a poll.
    const auto flag = [](bool on, const char *mark) { return on ? QString::fromLatin1(mark) : QStringLiteral("-"); };
    QStringList key;
    for (const SupportSession &s : state.sessions)
        key << s.id + QString::number(s.seq) + flag(s.isResolved(), "r");
    key << state.viewedSessionId.value_or(QString()) << flag(state.loading, "l") << flag(m_wideShown, "w");
    if (summary)
        key << summary->id << summary->assigneeName << flag(summary->awaitingSince.has_value(), "a")
            << QString::number(summary->latestSession ? summary->latestSession->seq : -1)
            << flag(summary->latestSessionClosed(), "c");
    key << texts.localeName();
    const QString joined = key.join(QLatin1Char('|'));
    if (joined == m_actionsKey)
        return;
    m_actionsKey = joined;
    while (QLayoutItem *item = m_actionsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    m_actionsLayout->addStretch(1);
    if (state.sessions.size() > 1) {
        AppComboBox::Settings picker;
        for (const SupportSession &session : state.sessions)
            picker.items.append(SelectItem{session.id, supportSessionLabel(session, texts)});
        picker.selected = state.viewedSessionId.value_or(state.sessions.first().id);
        // Beside the one-line chips of the bar, in its fixed width.
        picker.singleLine = true;
        QPointer<SupportChatController> controller(m_controller);
        picker.onChanged = [controller](const QVariant &value) {
            if (controller)
                controller->selectSession(value.toString());
        };
        auto *combo = new AppComboBox(picker, m_actions);
        combo->setObjectName(QStringLiteral("support-session-picker"));
        combo->setFixedWidth(m_wideShown ? 220 : 180);
        m_actionsLayout->addWidget(combo);
    }
    if (summary && !summary->id.isEmpty() && !m_controller->viewingOld()) {
        if (summary->latestSessionClosed()) {
            auto *chip = new StatusChip(supportSessionClosedText(summary->latestSession->seq, texts), ChipTone::neutral,
                                        std::nullopt, false, m_actions);
            chip->setObjectName(QStringLiteral("support-closed-chip"));
            m_actionsLayout->addWidget(chip);
        } else if (summary->awaitingSince) {
            auto *chip = new StatusChip(pickText(texts, QStringLiteral("Đang chờ nền tảng trả lời"),
                                                 QStringLiteral("Waiting for a reply from the platform")),
                                        ChipTone::warning, std::nullopt, false, m_actions);
            chip->setObjectName(QStringLiteral("support-waiting-chip"));
            m_actionsLayout->addWidget(chip);
        }
        if (!summary->assigneeName.isEmpty()) {
            auto *chip = new StatusChip(pickText(texts, QStringLiteral("Phụ trách: "), QStringLiteral("Assigned to: "))
                                            + summary->assigneeName,
                                        ChipTone::primary, std::nullopt, false, m_actions);
            chip->setObjectName(QStringLiteral("support-assignee-chip"));
            m_actionsLayout->addWidget(chip);
        }
    }
    QPointer<SupportChatController> controller(m_controller);
    // The kit's icon button has no refresh sign; a flat tool button shows
    // the bundled one with the same tooltip and target size.
    auto *reload = new QToolButton(m_actions);
    reload->setObjectName(QStringLiteral("support-reload"));
    reload->setAutoRaise(true);
    reload->setIcon(QIcon(namedIconPixmap(QStringLiteral("refresh"), 20, palette::deepTeal, devicePixelRatio())));
    reload->setIconSize(QSize(20, 20));
    reload->setMinimumSize(44, 44);
    reload->setToolTip(pickText(texts, QStringLiteral("Tải lại"), QStringLiteral("Reload")));
    reload->setAccessibleName(reload->toolTip());
    connect(reload, &QToolButton::clicked, this, [controller] {
        if (controller)
            controller->load();
    });
    reload->setEnabled(!state.loading);
    m_actionsLayout->addWidget(reload);
}

void SupportChatScreen::renderResolvedBanner()
{
    const std::optional<SupportSession> record = m_controller->viewedSession();
    const bool show = (m_controller->viewingOld() || m_controller->closed()) && record && record->isResolved();
    QLayout *layout = m_resolvedSlot->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (show)
        layout->addWidget(new SupportResolvedBanner(*record, appTextsOf(m_container), m_resolvedSlot));
    m_resolvedSlot->setVisible(show);
}

void SupportChatScreen::renderBody()
{
    const SupportChatState &state = m_controller->state();
    if (state.loading)
        m_body->setCurrentWidget(m_loadingFace);
    else if (state.loadFailed)
        m_body->setCurrentWidget(m_failedFace);
    else if (state.messages.isEmpty())
        m_body->setCurrentWidget(m_emptyFace);
    else
        m_body->setCurrentWidget(m_list);
    m_list->setState(state.messages, state.hasMore, state.loadingOlder);
}

void SupportChatScreen::renderBottom()
{
    const SupportChatState &state = m_controller->state();
    const AppLocalizations texts = appTextsOf(m_container);
    const bool narrow = !m_wideShown;
    const QString kind = m_controller->viewingOld()  ? QStringLiteral("old")
                         : m_controller->closed()     ? QStringLiteral("closed")
                         : narrow                     ? QStringLiteral("composer-narrow")
                                                      : QStringLiteral("composer");
    if (kind != m_bottomKind || !m_bottom) {
        if (m_composer)
            m_draft = m_composer->text();
        delete m_bottom.data();
        m_composer = nullptr;
        m_bottomKind = kind;
        QPointer<SupportChatController> controller(m_controller);
        if (kind == u"old") {
            m_bottom = makeSupportViewingOldBanner(texts, [controller] {
                if (controller && !controller->state().sessions.isEmpty())
                    controller->selectSession(controller->state().sessions.first().id);
            }, m_bottomSlot);
        } else if (kind == u"closed") {
            m_bottom = makeSupportClosedBanner(texts, [controller] {
                if (controller)
                    controller->startNewSession();
            }, m_bottomSlot);
        } else {
            SupportComposer::Callbacks callbacks;
            callbacks.attach = [controller] {
                if (controller)
                    controller->attachImage();
            };
            callbacks.removeImage = [controller] {
                if (controller)
                    controller->removeImage();
            };
            QPointer<SupportChatScreen> self(this);
            callbacks.send = [self] {
                if (self && self->m_composer)
                    self->m_controller->send(self->m_composer->text());
            };
            callbacks.textChanged = [self](const QString &text) {
                if (self)
                    self->m_draft = text;
            };
            m_composer = new SupportComposer(m_container, narrow, std::move(callbacks), m_bottomSlot);
            m_composerNarrow = narrow;
            m_composer->setText(m_draft);
            m_bottom = m_composer;
        }
        m_bottomLayout->addWidget(m_bottom);
    }
    if (m_composer)
        m_composer->setInputs({state.pendingImageUrl, state.sending, state.uploading, narrow});
}

void SupportChatScreen::showSendFailure()
{
    QPointer<SupportChatScreen> self(this);
    openResultDialog(window(), appTextsOf(m_container), false,
                     pickText(appTextsOf(m_container), QStringLiteral("Không gửi được tin nhắn."),
                              QStringLiteral("Could not send the message.")),
                     [self] {
                         // The text and the picture are still in the composer.
                         if (self && self->m_composer)
                             self->m_controller->send(self->m_composer->text());
                     },
                     false);
}

void SupportChatScreen::showUploadFailure(const QString &message)
{
    openResultDialog(window(), appTextsOf(m_container), false, message, {}, false);
}

}  // namespace quoven
