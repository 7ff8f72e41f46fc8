/*
 * Lays out the support conversation page and keeps it in step with its controller. User actions go
 * to the controller, and its changed signal leads to render(), which reads the state afresh and
 * updates the actions, the resolved banner, the body and the bottom in turn. Since that can happen
 * often, each step leaves alone what has not changed, so an open drop-down or half-typed text
 * survives. The draft is kept on the page as well as in the composer, because the composer is
 * replaced when the bottom changes kind.
 */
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
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Compared with the width of the window, not of this page: 599 is narrow, 600 is already wide.
constexpr int wideFrom = 600;

// Values and labels are compared by position, so a new order or a changed label counts as
// different even when the number of items is the same.
bool holdsItems(const FlatComboBox *combo, const QList<SelectItem> &items)
{
    if (combo->count() != items.size())
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) != items.at(i).value || combo->itemText(i) != items.at(i).label)
            return false;
    }
    return true;
}

// Takes a widget off the page now and deletes it on the next turn of the
// event loop: it may be the one whose signal led here (a banner's button
// still inside its click).
void retire(QWidget *widget)
{
    if (!widget)
        return;
    // Hiding it and leaving the layout happen at once, so the old widget takes no room beside its
    // replacement while it waits for deletion.
    widget->hide();
    if (QWidget *parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->deleteLater();
}

}  // namespace

// The order matters here: the widgets come first, then the controller and its connections, and
// render() last, since it touches all of them. That last call shows whatever state the controller
// already holds, so the first picture does not depend on a signal.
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

    // Made without a parent because the header callback may place it in a row of its own. Without
    // a callback it becomes the header itself, and the page layout adopts it.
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

    // Hidden as a whole when there is no banner, so its margins leave no gap under the header.
    m_resolvedSlot = new QWidget(m_panel);
    auto *resolvedLayout = new QVBoxLayout(m_resolvedSlot);
    resolvedLayout->setContentsMargins(12, 0, 12, 8);
    m_resolvedSlot->hide();
    m_panelLayout->addWidget(m_resolvedSlot);

    m_body = new QStackedWidget(m_panel);
    m_loadingFace = new LoadingSpinner(32, m_body);
    // The retry callback, like the one for older messages below, reads m_controller when it runs,
    // so it can be made before the controller exists.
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

    // Has to run before the first render(), which uses the picker, the chip row and the reload
    // button made here.
    buildActions();
    m_controller = new SupportChatController(container, this);
    connect(m_controller, &SupportChatController::changed, this, [this] { render(); });
    connect(m_controller, &SupportChatController::sent, this, [this](const QString &text) {
        // Words typed while the send ran were not sent: they stay.
        const QString now = m_composer ? m_composer->text() : m_draft;
        if (now != text)
            return;
        // Both copies have to go: the composer shows the text, and a remaining m_draft would fill
        // the next composer with words already sent.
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
    // render() and the picker and reload callbacks test this pointer, so one that still runs
    // during teardown does nothing.
    m_controller = nullptr;
}

bool SupportChatScreen::isWide() const
{
    // A page without a parent is its own window, so it measures itself until it is placed; a later
    // resize corrects the layout.
    const QWidget *top = window();
    return (top ? top->width() : width()) >= wideFrom;
}

void SupportChatScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Renders only when the limit is crossed: going from 620 to 700 does nothing, going from 620
    // to 590 does. The second test catches a composer that was built for the other width.
    if (isWide() != m_wideShown || (m_composer && m_composerNarrow == isWide()))
        render();
}

QWidget *SupportChatScreen::olderButton() const
{
    return m_list->olderButton();
}

// Runs after every controller change and on a crossed width limit, so each step must be harmless
// to repeat.
void SupportChatScreen::render()
{
    if (!m_controller)
        return;
    // Set before the steps below, because the picker's width and the kind of bottom are taken from
    // it.
    m_wideShown = isWide();
    // The selector names the panel by its object name, which keeps the border and the background
    // off the widgets inside it. The empty sheet on narrow windows removes the frame again.
    m_panel->setStyleSheet(m_wideShown ? QStringLiteral("QWidget#support-conversation-panel { background: white;"
                                                        " border: 1px solid %1; border-radius: 20px; }")
                                             .arg(palette::border.name())
                                       : QString());
    renderActions();
    renderResolvedBanner();
    renderBody();
    renderBottom();
}

// Builds the row once; later renders only fill, show or hide its parts. The leading stretch pushes
// them to the right.
void SupportChatScreen::buildActions()
{
    const AppLocalizations texts = appTextsOf(m_container);
    m_actionsLayout->addStretch(1);

    AppComboBox::Settings picker;
    // Beside the one-line chips of the bar, in its fixed width.
    picker.singleLine = true;
    // The callbacks hold the page weakly and check the controller too, so one that fires late
    // finds nothing to act on.
    QPointer<SupportChatScreen> self(this);
    picker.onChanged = [self](const QVariant &value) {
        if (self && self->m_controller)
            self->m_controller->selectSession(value.toString());
    };
    m_sessionPicker = new AppComboBox(picker, m_actions);
    m_sessionPicker->setObjectName(QStringLiteral("support-session-picker"));
    m_sessionPicker->hide();
    m_actionsLayout->addWidget(m_sessionPicker);

    m_chips = new QWidget(m_actions);
    m_chipsLayout = new QHBoxLayout(m_chips);
    m_chipsLayout->setContentsMargins(0, 0, 0, 0);
    m_chipsLayout->setSpacing(8);
    m_actionsLayout->addWidget(m_chips);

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
    connect(reload, &QToolButton::clicked, this, [self] {
        if (self && self->m_controller)
            self->m_controller->load();
    });
    m_reload = reload;
    m_actionsLayout->addWidget(reload);
}

void SupportChatScreen::renderActions()
{
    const SupportChatState &state = m_controller->state();
    const AppLocalizations texts = appTextsOf(m_container);
    // A single session leaves nothing to choose, so the picker appears from two upwards.
    if (state.sessions.size() > 1) {
        QList<SelectItem> items;
        for (const SupportSession &session : state.sessions)
            items.append(SelectItem{session.id, supportSessionLabel(session, texts)});
        // With no session picked, the first of the list counts as the one in view; the way back
        // from an old session leads to the same entry.
        const QVariant selected = state.viewedSessionId.value_or(state.sessions.first().id);
        // Set only when it differs: a select left as it is keeps its open
        // drop-down over a poll, and emits nothing while it is choosing.
        if (!holdsItems(m_sessionPicker->comboBox(), items))
            m_sessionPicker->setItems(items, selected);
        else if (m_sessionPicker->selected() != selected)
            m_sessionPicker->setSelected(selected);
        m_sessionPicker->setFixedWidth(m_wideShown ? 220 : 180);
        m_sessionPicker->show();
    } else {
        m_sessionPicker->hide();
    }
    renderChips();
    // Keeps a second load from being started with this button while one runs.
    m_reload->setEnabled(!state.loading);
}

void SupportChatScreen::renderChips()
{
    const AppLocalizations texts = appTextsOf(m_container);
    const std::optional<SupportSummary> &summary = m_controller->summary();
    // The chips describe the current conversation, so they disappear while an older one is being
    // viewed.
    const bool shown = summary && !summary->id.isEmpty() && !m_controller->viewingOld();
    // Rebuilt only when what they say changed. The chips start nothing, so
    // none of them is inside a signal of its own here.
    QStringList key{shown ? QStringLiteral("shown") : QStringLiteral("-"), texts.localeName()};
    // The key must hold everything the chips display, or a change would not reach the screen. For
    // assignee An, a waiting question, latest session 3 and not closed, the part after the locale
    // reads An|a|3|-. A missing latest session counts as -1.
    if (shown)
        key << summary->assigneeName << (summary->awaitingSince ? QStringLiteral("a") : QStringLiteral("-"))
            << QString::number(summary->latestSession ? summary->latestSession->seq : -1)
            << (summary->latestSessionClosed() ? QStringLiteral("c") : QStringLiteral("-"));
    const QString joined = key.join(QLatin1Char('|'));
    if (joined == m_chipsKey)
        return;
    m_chipsKey = joined;
    // A layout item does not own its widget, so both are deleted; otherwise the old chips would
    // stay behind as children of the row.
    while (QLayoutItem *item = m_chipsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!shown) {
        m_chips->hide();
        return;
    }
    // Closed wins over waiting, so a closed session shows no waiting chip even when awaitingSince
    // is set. The assignee chip below is independent and can stand beside either one or alone.
    if (summary->latestSessionClosed()) {
        auto *chip = new StatusChip(supportSessionClosedText(summary->latestSession->seq, texts), ChipTone::neutral,
                                    std::nullopt, false, m_chips);
        chip->setObjectName(QStringLiteral("support-closed-chip"));
        m_chipsLayout->addWidget(chip);
    } else if (summary->awaitingSince) {
        auto *chip = new StatusChip(pickText(texts, QStringLiteral("Đang chờ nền tảng trả lời"),
                                             QStringLiteral("Waiting for a reply from the platform")),
                                    ChipTone::warning, std::nullopt, false, m_chips);
        chip->setObjectName(QStringLiteral("support-waiting-chip"));
        m_chipsLayout->addWidget(chip);
    }
    if (!summary->assigneeName.isEmpty()) {
        auto *chip = new StatusChip(pickText(texts, QStringLiteral("Phụ trách: "), QStringLiteral("Assigned to: "))
                                        + summary->assigneeName,
                                    ChipTone::primary, std::nullopt, false, m_chips);
        chip->setObjectName(QStringLiteral("support-assignee-chip"));
        m_chipsLayout->addWidget(chip);
    }
    // An open session that waits for nothing and has no assignee yields no chips, and the empty
    // row is then hidden.
    m_chips->setVisible(m_chipsLayout->count() > 0);
}

void SupportChatScreen::renderResolvedBanner()
{
    const std::optional<SupportSession> record = m_controller->viewedSession();
    // A conversation that is current and still open never gets this banner, whatever its record
    // says; a viewed session without a record gets none either.
    const bool show = (m_controller->viewingOld() || m_controller->closed()) && record && record->isResolved();
    if (show) {
        const AppLocalizations texts = appTextsOf(m_container);
        // One banner, its sentence set anew: every render passes here.
        if (!m_resolvedBanner) {
            m_resolvedBanner = new SupportResolvedBanner(*record, texts, m_resolvedSlot);
            m_resolvedSlot->layout()->addWidget(m_resolvedBanner);
        } else {
            m_resolvedBanner->label()->setText(SupportResolvedBanner::textFor(*record, texts));
        }
    }
    // Only the slot is hidden; the banner inside is kept and gets a new sentence the next time it
    // is needed.
    m_resolvedSlot->setVisible(show);
}

void SupportChatScreen::renderBody()
{
    const SupportChatState &state = m_controller->state();
    // The order sets the priority: loading hides an earlier failure, and a failure hides messages
    // that are still in the state. The empty face appears only after a load that is neither
    // running nor failed.
    if (state.loading)
        m_body->setCurrentWidget(m_loadingFace);
    else if (state.loadFailed)
        m_body->setCurrentWidget(m_failedFace);
    else if (state.messages.isEmpty())
        m_body->setCurrentWidget(m_emptyFace);
    else
        m_body->setCurrentWidget(m_list);
    // The list is fed even behind another face, so it already holds the current messages when it
    // comes to the front.
    m_list->setState(state.messages, state.hasMore, state.loadingOlder);
}

void SupportChatScreen::renderBottom()
{
    const SupportChatState &state = m_controller->state();
    const AppLocalizations texts = appTextsOf(m_container);
    const bool narrow = !m_wideShown;
    // Viewing an old session is tested first, so an old one that is also closed offers the way
    // back, not a new session. The width matters only for the composer: crossing the limit
    // replaces it but leaves a banner in place.
    const QString kind = m_controller->viewingOld()  ? QStringLiteral("old")
                         : m_controller->closed()     ? QStringLiteral("closed")
                         : narrow                     ? QStringLiteral("composer-narrow")
                                                      : QStringLiteral("composer");
    // As long as the kind stays the same the widget is kept, and with it the cursor and the text
    // being typed. The second test covers the first render, when there is no bottom yet.
    if (kind != m_bottomKind || !m_bottom) {
        // Has to happen before the composer is retired, as its text is carried over to the next
        // one, even across a banner shown in between.
        if (m_composer)
            m_draft = m_composer->text();
        // Often asked for by the old bottom itself (its banner's action).
        retire(m_bottom.data());
        // The retired composer lives until the event loop turns, so the pointer is cleared now to
        // keep the code below and the callbacks from using it.
        m_composer = nullptr;
        m_bottomKind = kind;
        QPointer<SupportChatController> controller(m_controller);
        if (kind == u"old") {
            m_bottom = makeSupportViewingOldBanner(texts, [controller] {
                // The list is read when the button is pressed, not when the banner is made, so it
                // may have changed or become empty by then.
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
                // Sends what the composer holds at the moment of the press and does nothing once a
                // banner has replaced it.
                if (self && self->m_composer)
                    self->m_controller->send(self->m_composer->text());
            };
            callbacks.textChanged = [self](const QString &text) {
                if (self)
                    self->m_draft = text;
            };
            m_composer = new SupportComposer(m_container, narrow, std::move(callbacks), m_bottomSlot);
            m_composerNarrow = narrow;
            // Restores the words saved from the composer before this one, or those kept while a
            // banner was shown.
            m_composer->setText(m_draft);
            m_bottom = m_composer;
        }
        m_bottomLayout->addWidget(m_bottom);
    }
    // Runs on a kept composer as well, since the picture and the sending and uploading flags
    // change without a change of kind.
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

// Shows the controller's message as it is. The callback is empty, so unlike after a failed send
// nothing is tried again from here.
void SupportChatScreen::showUploadFailure(const QString &message)
{
    openResultDialog(window(), appTextsOf(m_container), false, message, {}, false);
}

}  // namespace quoven
