/*
 * Shows the close-to-tray note and a switch that mirrors the autostart entry, and opens both
 * inside an app dialog. The constructor builds the widgets, draws them once with the value
 * unknown, and starts a detached read of the entry. From then on m_value, m_busy and m_errorShown
 * hold the state, and render() copies it to the widgets after each change. The read and the write
 * are coroutines that the dialog may not outlive, so each checks a QPointer after its wait before
 * touching a member.
 */
#include "desktop/ui/DesktopSettingsDialog.h"

#include "desktop/DesktopLog.h"
#include "desktop/DesktopShell.h"
#include "desktop/StartWithSystem.h"
#include "desktop/ui/DesktopSwitch.h"
#include "core/errors/ErrorTypeName.h"
#include "core/refresh/DetachedTask.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quoven {

DesktopSettingsDialog::DesktopSettingsDialog(const AppLocalizations &texts, DesktopShell *shell, Autostart &autostart,
                                             QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_shell(shell)
    , m_autostart(&autostart)
{
    setObjectName(QStringLiteral("desktopSettingsDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QLabel *note = wrappedLabel(
        pickText(texts,
                 QStringLiteral("Bấm × chỉ ẩn ứng dụng xuống khay hệ thống — thông báo vẫn đến. Muốn tắt hẳn: "
                                "bấm chuột phải vào biểu tượng ở khay ▸ Thoát hẳn."),
                 QStringLiteral("Clicking × only hides the app in the system tray — notifications keep coming. "
                                "To quit completely, right-click the tray icon ▸ Quit.")),
        appFont(13), palette::muted, this);
    note->setObjectName(QStringLiteral("desktop-ghi-chu"));
    column->addWidget(note);

    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto *labels = new QVBoxLayout();
    labels->setSpacing(2);
    // The system's own name for starting with the session: Windows has one;
    // elsewhere the start is the desktop session's sign-in.
#ifdef Q_OS_WIN
    const QString switchLabel = pickText(texts, QStringLiteral("Khởi động cùng Windows"),
                                         QStringLiteral("Start with Windows"));
    const QString switchNote = pickText(
        texts,
        QStringLiteral("Tự mở khi đăng nhập Windows và thu nhỏ xuống khay hệ thống, để luôn nhận thông báo."),
        QStringLiteral("Opens when you sign in to Windows, minimised to the system tray, so notifications keep "
                       "coming."));
#else
    const QString switchLabel = pickText(texts, QStringLiteral("Khởi động khi đăng nhập máy"),
                                         QStringLiteral("Start when you sign in"));
    const QString switchNote = pickText(
        texts,
        QStringLiteral("Tự mở khi bạn đăng nhập vào máy tính và thu nhỏ xuống khay hệ thống, để luôn nhận "
                       "thông báo."),
        QStringLiteral("Opens when you sign in to your computer, minimised to the system tray, so notifications "
                       "keep coming."));
#endif
    labels->addWidget(plainLabel(switchLabel, 14, 600, palette::ink, row));
    labels->addWidget(wrappedLabel(switchNote, appFont(12.5), palette::muted, row));
    // The stretch gives the texts the spare width and leaves the switch at its own size on the
    // right.
    rowLayout->addLayout(labels, 1);
    m_switch = new DesktopSwitch(row);
    m_switch->setObjectName(QStringLiteral("desktop-khoi-dong"));
    m_switch->setAccessibleName(switchLabel);
    rowLayout->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addWidget(row);

    // The label exists from the start, and render() hides it until a write fails.
    m_error = plainLabel(pickText(texts, QStringLiteral("Không lưu được cài đặt khởi động. Thử lại."),
                                  QStringLiteral("Could not save the startup setting. Try again.")),
                         13, 500, palette::errorText, this);
    m_error->setObjectName(QStringLiteral("desktop-khoi-dong-loi"));
    column->addWidget(m_error);

    QPointer<DesktopSettingsDialog> self(this);
    // The switch shows the value, not the click: the entry decides.
    connect(m_switch, &QAbstractButton::clicked, this, [self](bool) {
        // Until the first read ends there is no value to invert, so a click has no effect.
        if (!self || !self->m_value)
            return;
        // The button has already flipped itself by now, so the target comes from the stored value:
        // with m_value false the click asks for true, and the render() in toggleAutostart puts the
        // switch back to off until the write is done.
        const bool next = !*self->m_value;
        runDetached(
            [self, next]() -> QCoro::Task<> {
                // The dialog may have closed between the click and the start of this task.
                if (self)
                    co_await self->toggleAutostart(next);
            },
            QStringLiteral("[desktop] đổi khởi động cùng máy"));
    });
    // Drawn before the read starts, so the switch begins off and disabled and the error hidden.
    render();
    runDetached(
        [self]() -> QCoro::Task<> {
            if (self)
                co_await self->loadAutostartState();
        },
        QStringLiteral("[desktop] đọc khởi động cùng máy"));
}

QCoro::Task<> DesktopSettingsDialog::loadAutostartState()
{
    QPointer<DesktopSettingsDialog> self(this);
    bool value = false;
    // With no shell there is no entry name or command to compare, so the value becomes false
    // without any read.
    if (DesktopShell *shell = m_shell) {
        try {
            value = co_await isAutostartEnabled(*shell, *m_autostart);
        } catch (...) {
            qCDebug(lcDesktop).noquote() << "[desktop] không đọc được khởi động cùng máy: " +
                                                errorTypeName(std::current_exception());
            // A failed read is shown as plain off, with no error text: that text speaks of saving.
            // The switch becomes usable, so the user can still write the entry.
            value = false;
        }
    }
    if (!self)
        co_return;
    m_value = value;
    render();
}

QCoro::Task<> DesktopSettingsDialog::toggleAutostart(bool on)
{
    DesktopShell *shell = m_shell;
    // One write at a time: a second call during the wait returns here, so two writes from this
    // dialog cannot overlap.
    if (!shell || m_busy)
        co_return;
    QPointer<DesktopSettingsDialog> self(this);
    m_busy = true;
    m_errorShown = false;
    // Disables the switch and clears an earlier error before the wait, while m_value still holds
    // the old state.
    render();
    bool ok = true;
    try {
        co_await setAutostart(*shell, *m_autostart, on);
    } catch (...) {
        qCDebug(lcDesktop).noquote() << "[desktop] không lưu được khởi động cùng máy: " +
                                            errorTypeName(std::current_exception());
        ok = false;
    }
    // Closed meanwhile: the entry stays as the write left it.
    if (!self)
        co_return;
    // A click passes the opposite of m_value, so !on is the value from before: when switching on
    // fails, on is true and the switch goes back to false.
    m_value = ok ? on : !on;
    m_errorShown = !ok;
    // Must be cleared before render(), which would otherwise leave the switch disabled.
    m_busy = false;
    render();
}

void DesktopSettingsDialog::render()
{
    // setChecked emits toggled when the state changes; blocking it keeps a redraw from looking
    // like user input to anything connected to the switch.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(m_value.value_or(false));
    // The shell is tested as well because the load stores false even without one, and a known
    // value alone would enable a switch that cannot write.
    m_switch->setEnabled(m_value.has_value() && !m_busy && m_shell != nullptr);
    m_error->setVisible(m_errorShown);
}

DialogRoute *showDesktopSettingsDialog(QWidget *context, const AppLocalizations &texts, Autostart &autostart)
{
    Autostart *service = &autostart;
    // The builder owns a copy of the texts but only a pointer to the autostart service, which has
    // to outlive the dialog since the body goes on using it for reads and writes.
    return openAppDialog(context, [texts, service](DialogRoute &route) -> QWidget * {
        auto *body = new DesktopSettingsDialog(texts, DesktopShell::instance(), *service);
        DialogRoute *routePtr = &route;
        auto *close = new SecondaryButton(pickText(texts, QStringLiteral("Đóng"), QStringLiteral("Close")),
                                          [routePtr] { routePtr->dismiss(); });
        close->setObjectName(QStringLiteral("desktop-dong"));
        AppDialog::Settings settings;
        settings.title = pickText(texts, QStringLiteral("Ứng dụng máy tính"), QStringLiteral("Desktop app"));
        settings.content = body;
        settings.actions = {close};
        settings.maxWidth = 440;
        return new AppDialog(settings);
    });
}

}  // namespace quoven
