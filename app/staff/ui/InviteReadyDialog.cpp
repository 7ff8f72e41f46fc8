/*
 * Shows a newly created invite code in a dialog, as a QR image and as selectable text, with what
 * it grants and when it expires. showInviteReadyDialog hands a builder to the dialog layer; the
 * builder makes a CreatedInviteView from its copy of the invite and puts it in a card with a
 * single Close button. Copy writes to the clipboard on the spot, while Send runs as a detached
 * task that may outlast the view and therefore works on copies and a guarded pointer. The returned
 * task finishes when the dialog does and drops its result.
 */
#include "staff/ui/InviteReadyDialog.h"

#include "staff/Positions.h"
#include "staff/StaffLog.h"

#include "core/platform/Clipboard.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/ShareService.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/QrCode.h"
#include "ui/theme/Palette.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The code's QR image, 200 px square on white in a bordered card.
class InviteQrCard final : public QWidget
{
public:
    // The fixed 224 px side is the 200 px image plus 12 px of card on each side, matching the
    // rectangle used in paintEvent.
    InviteQrCard(QString code, QWidget *parent)
        : QWidget(parent)
        , m_code(std::move(code))
    {
        setObjectName(QStringLiteral("invite-qr"));
        setFixedSize(224, 224);
    }
    QString code() const { return m_code; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(card, palette::white);
        p.setPen(QPen(palette::border, 1));
        p.drawPath(card);
        // An exception must not leave a Qt event handler, so a code that cannot be drawn leaves
        // the white card empty and the text below it still serves. The warning leaves the code
        // itself out of the log, and it can repeat, since each repaint tries again.
        try {
            paintQrCode(p, QRectF(12, 12, 200, 200), m_code);
        } catch (const QrCodeFailure &) {
            qCWarning(lcStaff).noquote() << "[staff] không vẽ được mã QR của mã mời";
        }
    }

private:
    QString m_code;
};

QLabel *lineLabel(const QString &text, double px, int weight, const QColor &colour, const QString &name)
{
    QLabel *label = plainLabel(text, px, weight, colour);
    label->setWordWrap(true);
    label->setObjectName(name);
    return label;
}

// The dialog's body; it alone holds the code, and drops it with itself.
class CreatedInviteView final : public QWidget
{
public:
    // Lays the whole body out once from the invite; afterwards just the Copy button's text
    // changes. Sections without data, such as grants, placement or expiry, are left out together
    // with their headings.
    CreatedInviteView(ProviderContainer &container, CreatedInvite invite)
        : m_container(container)
        , m_invite(std::move(invite))
    {
        setObjectName(QStringLiteral("createdInviteView"));
        setMaximumWidth(440);
        const AppLocalizations t = appTextsOf(m_container);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(lineLabel(pickText(t, QStringLiteral("Cho người mới quét mã này bằng app Nhân viên."),
                                             QStringLiteral("Have the new person scan this with the Staff app.")),
                                    13, 400, palette::muted, QStringLiteral("invite-ready-lead")));
        column->addWidget(new InviteQrCard(m_invite.code, this), 0, Qt::AlignHCenter);
        column->addWidget(lineLabel(pickText(t, QStringLiteral("Mã"), QStringLiteral("Code")), 12, 600, palette::muted,
                                    QStringLiteral("invite-code-label")));
        QLabel *code = plainLabel(m_invite.code, 18, 700, palette::ink, this);
        // setFont replaces the label's font as a whole, so the size and weight already given to
        // plainLabel have to be set again on the fixed-width font.
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(18);
        mono.setBold(true);
        code->setFont(mono);
        // Selectable by mouse and keyboard, the code can still be taken by hand when neither
        // button helps.
        code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        code->setObjectName(QStringLiteral("invite-code-text"));
        column->addWidget(code);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        const QPointer<CreatedInviteView> self(this);
        m_copy = new SecondaryButton(pickText(t, QStringLiteral("Sao chép"), QStringLiteral("Copy")), [self] {
            if (self)
                self->copyInviteCode();
        }, this);
        m_copy->setObjectName(QStringLiteral("invite-copy"));
        auto *share = new SecondaryButton(pickText(t, QStringLiteral("Gửi mã"), QStringLiteral("Send code")), [self] {
            if (self)
                self->shareInviteCode();
        }, this);
        share->setObjectName(QStringLiteral("invite-share"));
        buttons->addWidget(m_copy);
        buttons->addWidget(share);
        buttons->addStretch(1);
        column->addLayout(buttons);

        if (!m_invite.permissions.isEmpty()) {
            QStringList labels;
            for (const QString &key : m_invite.permissions)
                labels.append(permissionLabel(key, t.isVietnamese()));
            column->addWidget(lineLabel(pickText(t, QStringLiteral("Mã này sẽ cấp"), QStringLiteral("This code will grant")),
                                        12, 600, palette::muted, QStringLiteral("invite-grants-label")));
            column->addWidget(lineLabel(labels.join(QStringLiteral(" · ")), 13, 500, palette::ink,
                                        QStringLiteral("invite-grants-list")));
        }
        // Joins just the parts that exist: position "Barista" with department "Bar" reads "Barista
        // · Bar", and with no department simply "Barista", without a stray separator.
        QStringList placed;
        if (!m_invite.positionName.isEmpty())
            placed.append(m_invite.positionName);
        if (!m_invite.departmentName.isEmpty())
            placed.append(m_invite.departmentName);
        if (!placed.isEmpty()) {
            column->addWidget(lineLabel(pickText(t, QStringLiteral("Đã gắn"), QStringLiteral("Assigned")), 12, 600,
                                        palette::muted, QStringLiteral("invite-identity-label")));
            column->addWidget(lineLabel(placed.join(QStringLiteral(" · ")), 13, 500, palette::ink,
                                        QStringLiteral("invite-identity")));
        }
        if (m_invite.expiresAt)
            column->addWidget(lineLabel(pickText(t, QStringLiteral("Hết hạn lúc "), QStringLiteral("Expires "))
                                            + formatStoreTime(*m_invite.expiresAt, QStringLiteral("HH:mm dd/MM/yyyy")),
                                        12, 500, palette::muted, QStringLiteral("invite-expiry")));
        QLabel *warning = lineLabel(
            pickText(t,
                     QStringLiteral("Mã này CHỈ HIỆN MỘT LẦN. Đóng cửa sổ là không xem lại được — mất thì phải thu hồi và "
                                    "sinh mã mới."),
                     QStringLiteral("This code is shown ONCE. Close this window and it cannot be read again — if you "
                                    "lose it, revoke it and create a new one.")),
            12, 600, chipToneText(ChipTone::warning), QStringLiteral("invite-once-warning"));
        warning->setContentsMargins(12, 10, 12, 10);
        // A child label does not paint its own background by default; without this flag the Window
        // colour set below would not show.
        warning->setAutoFillBackground(true);
        QPalette p = warning->palette();
        // The amber text on the tone's light tint: on the full amber it
        // could hardly be read.
        p.setColor(QPalette::Window, chipToneTint(ChipTone::warning));
        warning->setPalette(p);
        column->addWidget(warning);
    }

    bool copied() const { return m_copied; }

private:
    // Each press writes the clipboard again, as something else may have been copied in between;
    // the button is renamed on the first press alone.
    void copyInviteCode()
    {
        m_container.read(platformServicesProvider)->clipboard().setText(m_invite.code);
        if (m_copied)
            return;
        m_copied = true;
        m_copy->setText(pickText(appTextsOf(m_container), QStringLiteral("Đã sao chép"), QStringLiteral("Copied")));
    }

    // Copies the code and guards the view before the task starts, because the dialog can be closed
    // while the share sheet is still open.
    void shareInviteCode()
    {
        const QPointer<CreatedInviteView> self(this);
        ProviderContainer *c = &m_container;
        const QString code = m_invite.code;
        runDetached(
            [self, c, code]() { return share(self, c, code); }, QStringLiteral("[staff] gửi mã mời"));
    }

    // Static, with its arguments by value, so the coroutine frame owns all it needs and no `this`
    // can go stale across the await. The container is not touched after the await.
    static QCoro::Task<> share(QPointer<CreatedInviteView> self, ProviderContainer *c, QString code)
    {
        const std::weak_ptr<bool> alive = c->aliveToken();
        const AppLocalizations t = appTextsOf(*c);
        const QString subject = pickText(t, QStringLiteral("Mã mời vào quán"), QStringLiteral("Invite code for the store"));
        // C++ does not allow co_await inside a catch handler, so the failure is noted here and the
        // dialog is shown after the block.
        bool failed = false;
        try {
            // Fetching the service stays inside the try as well, so a failure there ends in the
            // same message as a failed share.
            ShareService &service = c->read(platformServicesProvider)->share();
            co_await service.shareText(code, subject);
        } catch (...) {
            failed = true;
        }
        // Success says nothing. A failure is also silent once the container or the view has gone,
        // as there is then no window to show it over.
        if (!failed || alive.expired() || !self)
            co_return;
        co_await showResultDialog(self, t, false,
                                  pickText(t, QStringLiteral("Không mở được khay chia sẻ. Dùng nút Sao chép rồi dán vào "
                                                             "tin nhắn."),
                                           QStringLiteral("Could not open the share sheet. Use Copy and paste it into a "
                                                          "message.")));
    }

    // Held by reference, so the container has to outlive the view; the share task takes a pointer
    // and the alive token instead.
    ProviderContainer &m_container;
    CreatedInvite m_invite;
    // Not owned through this pointer: the button is a child of the view and goes with it.
    SecondaryButton *m_copy;
    bool m_copied = false;
};

// Turns the dialog's QVariant task into one without a value. The task is taken by value so that
// this coroutine's frame keeps it alive until the dialog has finished.
QCoro::Task<> dropReadyValue(QCoro::Task<QVariant> dialog)
{
    co_await std::move(dialog);
}

}  // namespace

// Not a coroutine itself: the texts are read and the options set during the call, and the awaiting
// happens in dropReadyValue.
QCoro::Task<> showInviteReadyDialog(QWidget *context, ProviderContainer &container, CreatedInvite invite)
{
    ProviderContainer *c = &container;
    const AppLocalizations t = appTextsOf(container);
    // The invite is captured by value because the builder is moved into the dialog layer, away
    // from this function's arguments.
    DialogBuilder builder = [c, t, invite](DialogRoute &route) -> QWidget * {
        auto *view = new CreatedInviteView(*c, invite);
        QPointer<DialogRoute> r(&route);
        auto *close = new AccentButton(pickText(t, QStringLiteral("Đóng"), QStringLiteral("Close")), dismissRouteAction(r));
        close->setObjectName(QStringLiteral("invite-ready-close"));
        AppDialog::Settings settings;
        settings.title = pickText(t, QStringLiteral("Mã mời đã sẵn sàng"), QStringLiteral("Invite code ready"));
        settings.content = view;
        settings.actions = {close};
        settings.maxWidth = 500;
        auto *card = new AppDialog(settings);
        card->setObjectName(QStringLiteral("inviteReadyDialog"));
        return card;
    };
    AppDialogOptions options;
    // A stray click beside the card or a press of Esc would throw away a code that cannot be shown
    // again, so both are turned off and Close is left as the way out.
    options.barrierDismissible = false;
    options.dismissWithEsc = false;
    return dropReadyValue(showAppDialog(context, std::move(builder), options));
}

}  // namespace quoven
