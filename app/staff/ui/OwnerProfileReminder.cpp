/*
 * Keeps one warning banner in step with the signed-in user, the app language and the owner's own
 * employee record. A change in any of the three runs the same refresh, which drops the old banner,
 * decides again from the current provider values and builds a new one if it is still needed. The
 * subscription to the own record is opened by the first refresh that finds an owner and closed by
 * one that finds somebody else or nobody.
 */
#include "staff/ui/OwnerProfileReminder.h"

#include "staff/OwnEmployee.h"

#include "core/session/SessionHolder.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppNoticeBanner.h"
#include "ui/Buttons.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

OwnerProfileReminder::OwnerProfileReminder(ProviderContainer &container, std::function<void(QWidget *)> openProfile,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_openProfile(std::move(openProfile))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ownerProfileReminder"));
    m_column->setContentsMargins(0, 0, 0, 0);
    QPointer<OwnerProfileReminder> self(this);
    // The new value is ignored because refresh reads its inputs itself; the guard covers a
    // notification that comes after the widget is gone.
    const auto again = [self](const auto &) {
        if (self)
            self->refresh();
    };
    listenWhileAlive(this, container, signedInUserProvider, again);
    listenWhileAlive(this, container, appLocalizationsProvider, again);
    refresh();
}

void OwnerProfileReminder::refresh()
{
    // The old banner is deleted once control is back in the event loop, but the pointer is cleared
    // now, so isShowingBanner is false after each early return below.
    if (m_banner) {
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    const std::optional<SignedInUser> user = m_container.read(signedInUserProvider).user;
    if (!user || !user->isOwner()) {
        m_own.close();
        return;
    }
    // This listener runs refresh as well, so without the check every pass would subscribe again.
    if (!m_own.isActive()) {
        QPointer<OwnerProfileReminder> self(this);
        m_own = m_container.listen(ownEmployeeProvider, [self](const auto &) {
            if (self)
                self->refresh();
        });
    }
    // No value means nothing has loaded yet, so no banner is shown. A loaded value without a
    // record is another case: it goes on to the banner, as does a record whose address is two
    // spaces.
    const AsyncValue<std::optional<Employee>> own = m_container.read(ownEmployeeProvider);
    if (!own.value)
        return;
    // Blanks count as missing: support cannot verify anyone with them.
    if (*own.value && !(*own.value)->nationalId.trimmed().isEmpty() && !(*own.value)->address.trimmed().isEmpty())
        return;
    const AppLocalizations texts = appTextsOf(m_container);
    QPointer<OwnerProfileReminder> self(this);
    auto *addNow = new SecondaryButton(pickText(texts, QStringLiteral("Bổ sung ngay"), QStringLiteral("Add now")), [self] {
        if (self && self->m_openProfile)
            self->m_openProfile(self);
    });
    addNow->setObjectName(QStringLiteral("ownerProfileAddNow"));
    addNow->setFixedHeight(40);
    AppNoticeBanner::Settings settings;
    settings.tone = AppNoticeTone::warning;
    settings.title = pickText(texts, QStringLiteral("Bổ sung hồ sơ chủ quán"), QStringLiteral("Complete your owner profile"));
    settings.message = pickText(
        texts,
        QStringLiteral("Thêm số CCCD và địa chỉ thường trú để bộ phận hỗ trợ xác minh danh tính khi bạn gọi hotline."),
        QStringLiteral("Add your national ID and permanent address so support can verify your identity when you call "
                       "the hotline."));
    // The button sits in a row of its own: on its own its fixed width would
    // cap the width of the banner's text column.
    auto *actions = new QWidget;
    auto *actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->addWidget(addNow);
    actionsRow->addStretch(1);
    settings.below = actions;
    settings.key = QStringLiteral("ownerProfileReminder");
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 16);
    column->addWidget(new AppNoticeBanner(settings));
    m_banner = box;
    m_column->addWidget(box);
}

}  // namespace quoven
