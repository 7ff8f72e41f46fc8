/*
 * Shows a store's invite codes in two panels: open codes with a revoke button, and past codes as
 * plain history. Both take the same asynchronous list and filter it themselves. The open panel
 * passes it to an async view, which calls back to build the cards; the history panel redraws
 * directly and only when the list has changed. Revoking is owned by the caller: a button only
 * reports the chosen invite, and the caller then sets the id being revoked, which locks the
 * buttons until it is cleared.
 */
#include "staff/ui/InvitePanels.h"

#include "core/time/StoreClock.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"

#include "staff/InviteRepository.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Time first, then the date: 14:05 on 3 February 2025 in store time reads "14:05 03/02/2025".
QString shownTime(const QDateTime &time)
{
    return formatStoreTime(time, QStringLiteral("HH:mm dd/MM/yyyy"));
}

QLabel *panelText(const QString &text, double px, int weight, const QColor &colour, const QString &name)
{
    QLabel *label = plainLabel(text, px, weight, colour);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

// A rounded card: white with a border (open codes) or light grey (history).
class InviteCard final : public QWidget
{
public:
    explicit InviteCard(bool grey, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_grey(grey)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset keeps most of the border stroke inside the widget, where it would
        // otherwise be clipped at the edges. A 100 by 40 card gets a 99 by 39 outline.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(path, m_grey ? palette::pageBackground : palette::white);
        if (!m_grey) {
            p.setPen(QPen(palette::border, 1.5));
            p.drawPath(path);
        }
    }

private:
    bool m_grey;
};

// The name is a prefix for object names: "open-invites" yields "open-invites-title" and
// "open-invites-lead".
void addHeading(QVBoxLayout *column, const QString &title, const QString &line, const QString &name)
{
    column->addWidget(panelText(title, 16, 700, palette::ink, name + QStringLiteral("-title")));
    column->addWidget(panelText(line, 12, 400, palette::muted, name + QStringLiteral("-lead")));
    column->addSpacing(8);
}

}  // namespace

QLabel *staleDataNote(const AppLocalizations &t, QWidget *parent)
{
    QLabel *note = plainLabel(pickText(t, QStringLiteral("Số liệu có thể đã cũ — lần làm mới gần nhất không thành công."),
                                       QStringLiteral("This may be out of date — the last refresh did not go through.")),
                              11, 600, chipToneText(ChipTone::warning), parent);
    note->setWordWrap(true);
    note->setObjectName(QStringLiteral("stale-data-note"));
    return note;
}

// Picks the time that belongs to the status; a status other than "used" or "revoked" falls back to
// the expiry. The result can be empty when that time was not recorded, so callers must test it.
std::optional<QDateTime> inviteEventTime(const Invite &invite)
{
    if (invite.status == u"used")
        return invite.consumedAt;
    if (invite.status == u"revoked")
        return invite.revokedAt;
    return invite.expiresAt;
}

OpenInvitesPanel::OpenInvitesPanel(const AppLocalizations &texts, std::function<void(const Invite &)> onRevoke,
                                   std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_onRevoke(std::move(onRevoke))
{
    setObjectName(QStringLiteral("open-invites-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppLocalizations &t = m_texts;
    addHeading(column, pickText(t, QStringLiteral("Mã mời đang mở"), QStringLiteral("Open invite codes")),
               pickText(t, QStringLiteral("Mỗi mã dùng được một lần. Không nhận ra mã nào thì thu hồi ngay."),
                        QStringLiteral("Each code works once. Revoke any code you do not recognise.")),
               QStringLiteral("open-invites"));
    AsyncViewSettings settings = loadViewSettings(t);
    // Captures its own copy of the texts, so the callback does not depend on the constructor's
    // local reference.
    settings.errorText = [t](const std::exception_ptr &error) -> std::optional<QString> {
        return inviteListErrorMessage(error, t);
    };
    settings.onRetry = std::move(onRetry);
    settings.padding = 8;
    const QPointer<OpenInvitesPanel> self(this);
    // The view decides when to call this builder. The guard covers a call that arrives once the
    // panel is gone, and an empty widget is returned then because the view expects one.
    m_view = new AsyncValueView<QList<Invite>>(
        [self](const QList<Invite> &invites, bool stale) -> QWidget * {
            return self ? self->buildCards(invites, stale) : new QWidget;
        },
        settings, this);
    m_view->setObjectName(QStringLiteral("open-invites-view"));
    column->addWidget(m_view);
}

void OpenInvitesPanel::setValue(const AsyncValue<QList<Invite>> &value)
{
    m_view->setValue(value);
}

// Takes the id of the invite being revoked, or nothing when the revoke has ended. It updates the
// existing buttons instead of rebuilding the cards.
void OpenInvitesPanel::setRevokingId(const std::optional<QString> &id)
{
    m_revoking = id;
    applyRevoking();
}

QWidget *OpenInvitesPanel::buildCards(const QList<Invite> &invites, bool stale)
{
    const AppLocalizations &t = m_texts;
    // The list must hold only the buttons of the cards built now. It is cleared before the early
    // return too, so an empty result leaves no old entries behind.
    m_buttons.clear();
    const QList<Invite> open = openInvitesOf(invites);
    if (open.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Không có mã mời nào đang mở."),
                                              QStringLiteral("No open invite codes.")),
                                     std::nullopt, true);
        empty->setObjectName(QStringLiteral("open-invites-empty"));
        return empty;
    }
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (stale)
        column->addWidget(staleDataNote(t));
    const QPointer<OpenInvitesPanel> self(this);
    for (const Invite &invite : open) {
        auto *card = new InviteCard(false);
        card->setObjectName(QStringLiteral("open-invite-") + invite.id);
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        // Any role other than "MANAGER" is shown as staff.
        head->addWidget(new StatusChip(invite.role == u"MANAGER" ? pickText(t, QStringLiteral("Quản lý"), QStringLiteral("Manager"))
                                                                 : pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Staff")),
                                       ChipTone::neutral));
        head->addWidget(panelText(pickText(t, invite.createdByName + QStringLiteral(" tạo"),
                                           QStringLiteral("created by ") + invite.createdByName),
                                  12, 400, palette::muted, QStringLiteral("open-invite-creator")),
                        1);
        texts->addLayout(head);
        // A code without an expiry time simply has no such line.
        if (invite.expiresAt)
            texts->addWidget(panelText(pickText(t, QStringLiteral("Hết hạn lúc "), QStringLiteral("Expires "))
                                           + shownTime(*invite.expiresAt),
                                       12, 500, palette::ink, QStringLiteral("open-invite-expiry")));
        // Only the number of permissions is shown: three of them read "This code will grant: 3
        // permissions". An empty list leaves the line out.
        if (!invite.permissions.isEmpty())
            texts->addWidget(panelText(pickText(t, QStringLiteral("Mã này sẽ cấp"), QStringLiteral("This code will grant"))
                                           + QStringLiteral(": ") + QString::number(invite.permissions.size())
                                           + pickText(t, QStringLiteral(" quyền"), QStringLiteral(" permissions")),
                                       12, 500, palette::muted, QStringLiteral("open-invite-grants")));
        line->addLayout(texts, 1);
        // The button needs its own copy, since the loop variable refers into a local list that
        // ends with this method.
        const Invite held = invite;
        // A press counts only while no revoke is running. The panel does not set m_revoking here,
        // so the caller has to report the start through setRevokingId for the lock to take effect.
        auto *revoke = new SecondaryButton(pickText(t, QStringLiteral("Thu hồi"), QStringLiteral("Revoke")), [self, held] {
            if (self && !self->m_revoking && self->m_onRevoke)
                self->m_onRevoke(held);
        });
        revoke->setObjectName(QStringLiteral("invite-revoke"));
        // applyRevoking finds the button of the invite being revoked through this property, so
        // both places must use the same property name.
        revoke->setProperty("inviteId", invite.id);
        m_buttons.append(revoke);
        line->addWidget(revoke, 0, Qt::AlignVCenter);
        column->addWidget(card);
    }
    // New buttons start enabled with the idle text. If the list reloads during a revoke, this call
    // puts the lock and the progress text back.
    applyRevoking();
    return list;
}

void OpenInvitesPanel::applyRevoking()
{
    const AppLocalizations &t = m_texts;
    for (const QPointer<SecondaryButton> &button : m_buttons) {
        // Entries turn null when the view destroys old cards.
        if (!button)
            continue;
        // With codes A and B open and A being revoked, A's button reads "Revoking…" and B's keeps
        // "Revoke", but both are disabled. Once the id is cleared, both are enabled again.
        const bool mine = m_revoking && button->property("inviteId").toString() == *m_revoking;
        button->setText(mine ? pickText(t, QStringLiteral("Đang thu hồi…"), QStringLiteral("Revoking…"))
                             : pickText(t, QStringLiteral("Thu hồi"), QStringLiteral("Revoke")));
        button->setEnabled(!m_revoking);
    }
}

InviteHistoryPanel::InviteHistoryPanel(const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("invite-history-panel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Stays hidden until setValue delivers a list, so no heading shows above missing data.
    hide();
}

void InviteHistoryPanel::setValue(const AsyncValue<QList<Invite>> &value)
{
    if (!value.value) {
        // Forgetting the last list matters: if the same list came back later, the equality test
        // below would return early and leave the panel empty and hidden.
        m_shown.reset();
        clearLayoutWidgets(m_layout);
        hide();
        return;
    }
    // An unchanged list keeps its widgets. The whole list is compared, not just the history part,
    // so a newly opened code also causes a redraw.
    if (m_shown && *m_shown == *value.value)
        return;
    m_shown = value.value;
    clearLayoutWidgets(m_layout);
    const AppLocalizations &t = m_texts;
    addHeading(m_layout, pickText(t, QStringLiteral("Lịch sử mã mời"), QStringLiteral("Invite history")),
               pickText(t,
                        QStringLiteral("Mã đã dùng, đã thu hồi hoặc đã hết hạn. Giữ lại để biết ai đã vào quán bằng mã "
                                       "nào."),
                        QStringLiteral("Codes that were used, revoked or expired. Kept so you can see who joined with "
                                       "which code.")),
               QStringLiteral("invite-history"));
    const QList<Invite> history = inviteHistoryOf(*value.value);
    // The heading stays and a short message takes the place of the cards; the loop below then has
    // nothing to do.
    if (history.isEmpty()) {
        auto *empty = new EmptyState(pickText(t, QStringLiteral("Chưa có mã nào được dùng, thu hồi hay hết hạn."),
                                              QStringLiteral("No code has been used, revoked or expired yet.")),
                                     std::nullopt, true);
        empty->setObjectName(QStringLiteral("invite-history-empty"));
        m_layout->addWidget(empty);
    }
    for (const Invite &invite : history) {
        auto *card = new InviteCard(true);
        card->setObjectName(QStringLiteral("invite-history-") + invite.id);
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(14, 8, 14, 8);
        line->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Tests the status in the same way as inviteEventTime, so the word and the time on a card
        // describe the same event. Keep the two in step when adding a status.
        QString status;
        if (invite.status == u"used")
            status = pickText(t, QStringLiteral("Đã dùng"), QStringLiteral("Used"));
        else if (invite.status == u"revoked")
            status = pickText(t, QStringLiteral("Đã thu hồi"), QStringLiteral("Revoked"));
        else
            status = pickText(t, QStringLiteral("Đã hết hạn"), QStringLiteral("Expired"));
        texts->addWidget(panelText(status, 13, 600, palette::ink, QStringLiteral("invite-history-status")));
        // Only used codes say who scanned them, with a general sentence when no name was recorded.
        if (invite.status == u"used")
            texts->addWidget(panelText(invite.consumedByName.isEmpty()
                                           ? pickText(t, QStringLiteral("Đã có người quét"), QStringLiteral("Someone scanned it"))
                                           : invite.consumedByName
                                                 + pickText(t, QStringLiteral(" đã quét"), QStringLiteral(" scanned it")),
                                       12, 400, palette::muted, QStringLiteral("invite-history-who")));
        line->addLayout(texts, 1);
        // The time label is left out when the matching time is missing.
        if (const std::optional<QDateTime> when = inviteEventTime(invite)) {
            QLabel *time = panelText(pickText(t, QStringLiteral("lúc "), QStringLiteral("at ")) + shownTime(*when), 12,
                                     400, palette::muted, QStringLiteral("invite-history-time"));
            // The moment stays on one line; the texts beside it give way.
            time->setWordWrap(false);
            line->addWidget(time, 0, Qt::AlignVCenter);
        }
        m_layout->addWidget(card);
        // The layout's own spacing is 0, so the gap between cards is added by hand.
        m_layout->addSpacing(6);
    }
    // Undoes the hide from the constructor or from an earlier call without a value, once the
    // contents are complete.
    show();
}

}  // namespace quoven
