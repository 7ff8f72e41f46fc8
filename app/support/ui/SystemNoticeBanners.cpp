/*
 * Turns platform notices and the system-wide ordering pause into banner widgets. The text
 * functions build label, title and message lines from plain records, and the two banner makers put
 * those into the banner's settings along with tone, icon and buttons. A notice's kind is the one
 * thing that picks its look, and the tone chosen there also colours the hide button and the
 * details link. The link does its work at click time, in a detached task that logs a failure and
 * shows nothing to the user.
 */
#include "support/ui/SystemNoticeBanners.h"

#include "core/platform/PlatformServices.h"
#include "core/refresh/DetachedTask.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/ServiceProviders.h"
#include "core/texts/AppTexts.h"
#include "core/time/StoreClock.h"
#include "support/SupportLog.h"
#include "ui/AppNoticeBanner.h"
#include "ui/IconTextButton.h"
#include "ui/TextLinkButton.h"

#include <QPointer>
#include <QUrl>

namespace quoven {

namespace {

// The pattern has day and month but no year, so an instant reads like 22:30 05/03.
QString noticeClockText(const QDateTime &instant)
{
    return formatStoreTime(instant, QStringLiteral("HH:mm dd/MM"));
}

}  // namespace

// Matches the kind by its exact code. The two kinds tied to a time span take their label from
// whether the notice has started at now; the others have a fixed label. The tone is returned as an
// int because the header declares the field that way, and the carousel casts it back.
NoticeKindLook noticeKindLook(const SystemNotice &notice, const QDateTime &now, const AppLocalizations &t)
{
    const QString byTime = noticeHasStarted(notice, now) ? pickText(t, QStringLiteral("Đang diễn ra"), QStringLiteral("Happening now"))
                                                         : pickText(t, QStringLiteral("Sắp diễn ra"), QStringLiteral("Upcoming"));
    if (notice.kind == u"BAO_TRI")
        return {int(AppNoticeTone::warning), QStringLiteral("settings"), byTime};
    if (notice.kind == u"SU_CO")
        return {int(AppNoticeTone::error), QStringLiteral("error_outline"), byTime};
    if (notice.kind == u"TINH_NANG_MOI")
        return {int(AppNoticeTone::brand), QStringLiteral("star"), pickText(t, QStringLiteral("Tính năng mới"), QStringLiteral("New feature"))};
    if (notice.kind == u"CHINH_SACH")
        return {int(AppNoticeTone::info), QStringLiteral("menu_book"),
                pickText(t, QStringLiteral("Điều khoản & chính sách"), QStringLiteral("Terms & policies"))};
    if (notice.kind == u"MEO")
        return {int(AppNoticeTone::success), QStringLiteral("sticky_note"), pickText(t, QStringLiteral("Mẹo"), QStringLiteral("Tip"))};
    // An unknown or empty kind ends here, so a notice with a new code still gets a neutral look
    // and a label.
    return {int(AppNoticeTone::neutral), QStringLiteral("campaign"), pickText(t, QStringLiteral("Tin chung"), QStringLiteral("News"))};
}

QString systemNoticeTitle(const SystemNotice &notice, const QDateTime &now, const AppLocalizations &texts)
{
    return noticeKindLook(notice, now, texts).label + QStringLiteral(" · ") + notice.title;
}

// Collects up to three lines: the body, the time span and the count of further notices. A body of
// only white space adds no line, and with nothing to say the result is an empty string.
QString systemNoticeMessage(const SystemNotice &notice, int more, const AppLocalizations &t)
{
    QStringList lines;
    const QString body = notice.body.trimmed();
    if (!body.isEmpty())
        lines << body;
    // Only these kinds show their times. Without an expected end the line gives the start alone,
    // so no end is promised.
    if (isMaintenanceOrIncident(notice)) {
        const QString start = noticeClockText(notice.start);
        if (notice.expectedEnd) {
            const QString end = noticeClockText(*notice.expectedEnd);
            lines << pickText(t, QStringLiteral("Từ %1 đến %2 (dự kiến)").arg(start, end),
                              QStringLiteral("From %1 to %2 (expected)").arg(start, end));
        } else {
            lines << pickText(t, QStringLiteral("Từ %1").arg(start), QStringLiteral("From %1").arg(start));
        }
    }
    // Zero or a negative count adds nothing.
    if (more > 0)
        lines << pickText(t, QStringLiteral("Còn %1 thông báo hệ thống khác sau thông báo này").arg(more),
                          QStringLiteral("%1 more system notices after this one").arg(more));
    return lines.join(u'\n');
}

// Gives two to four lines. The reason and the reopening time appear only when they are set; the
// two lines on what still works and on counter orders are always there.
QString orderingPauseMessage(const OrderingPause &pause, const AppLocalizations &t)
{
    QStringList lines;
    if (!pause.reason.isEmpty())
        lines << pause.reason;
    if (pause.reopenAt) {
        const QString at = noticeClockText(*pause.reopenAt);
        lines << pickText(t, QStringLiteral("Dự kiến mở lại lúc %1.").arg(at), QStringLiteral("Expected to reopen at %1.").arg(at));
    }
    lines << pickText(t, QStringLiteral("Mọi kênh tạm chưa tạo được đơn mới. Thanh toán, bếp và gọi nhân viên vẫn chạy bình thường."),
                      QStringLiteral("No channel can create new orders right now. Payments, kitchen and staff calls keep working."));
    lines << pickText(t, QStringLiteral("Đơn tại quầy được lưu trên máy này và tự gửi khi hệ thống mở lại."),
                      QStringLiteral("Counter orders are saved on this device and sent automatically when ordering reopens."));
    return lines.join(u'\n');
}

QWidget *makeNoticeDetailsLink(ProviderContainer &container, const QString &address, const QColor &colour, QWidget *parent)
{
    const AppLocalizations t = appTextsOf(container);
    // The click handler keeps this pointer, so the container must outlive the link. The address is
    // copied into the handler and does not depend on the notice.
    ProviderContainer *c = &container;
    auto *link = new TextLinkButton(pickText(t, QStringLiteral("Xem chi tiết"), QStringLiteral("View details")),
                                    [c, address] {
                                        PlatformServices *services = nullptr;
                                        try {
                                            // Read on click and not when the link is built, so
                                            // building a banner does not need the platform
                                            // services. The read may throw, and the exception is
                                            // caught here so that it does not leave the button's
                                            // handler.
                                            services = c->read(platformServicesProvider);
                                        } catch (const std::exception &e) {
                                            qCWarning(lcSupport).noquote() << "[legal] không mở được" << address << e.what();
                                            return;
                                        }
                                        runDetached(
                                            [services, address]() -> QCoro::Task<> {
                                                // The null test comes first and skips the call. A
                                                // missing service and a refused address both end in
                                                // the same warning.
                                                if (!services || !co_await services->urlLauncher().openUrl(QUrl(address)))
                                                    qCWarning(lcSupport).noquote() << "[legal] không mở được" << address;
                                            },
                                            QStringLiteral("[legal] mở trang thông báo"));
                                    },
                                    parent);
    link->setObjectName(QStringLiteral("thong-bao-he-thong-chi-tiet"));
    link->setLook(colour, 13.5, 700);
    return link;
}

// Builds the banner for one notice. The hide button only calls the given function; nothing here
// removes the banner, so the caller must rebuild without the notice.
QWidget *makeSystemNoticeCarousel(ProviderContainer &container, const SystemNotice &notice, const QDateTime &now,
                                  std::function<void()> hide, int more, QWidget *parent)
{
    const AppLocalizations t = appTextsOf(container);
    const NoticeKindLook look = noticeKindLook(notice, now, t);
    const auto tone = AppNoticeTone(look.tone);
    AppNoticeBanner::Settings settings;
    settings.tone = tone;
    settings.namedIcon = look.icon;
    settings.title = systemNoticeTitle(notice, now, t);
    settings.message = systemNoticeMessage(notice, more, t);
    // The notice's id is part of the key and of the object name, so banners for two notices can be
    // told apart.
    settings.key = QStringLiteral("thong-bao-he-thong-") + notice.id;
    // Created without a parent, as the banner does not exist yet; the button reaches it through
    // the settings, and so does the link below.
    auto *close = new IconTextButton(KitGlyph::cross, pickText(t, QStringLiteral("Ẩn thông báo"), QStringLiteral("Hide notice")),
                                     std::move(hide), 16, 40);
    close->setObjectName(QStringLiteral("thong-bao-he-thong-an"));
    close->setColour(noticeToneColours(tone).text);
    settings.trailing = close;
    if (!notice.detailsUrl.isEmpty())
        settings.below = makeNoticeDetailsLink(container, notice.detailsUrl, noticeToneColours(tone).text);
    // The settings are moved from here on and must not be read again, which is why the object name
    // is built anew from the notice.
    auto *banner = new AppNoticeBanner(std::move(settings), parent);
    banner->setObjectName(QStringLiteral("thong-bao-he-thong-") + notice.id);
    return banner;
}

// Has no hide button and no link: trailing and below keep their defaults, so the user gets no
// control here to dismiss the pause. The key is fixed, as the pause has no id of its own in use
// here.
QWidget *makeOrderingPausedBanner(ProviderContainer &container, const OrderingPause &pause, QWidget *parent)
{
    const AppLocalizations t = appTextsOf(container);
    AppNoticeBanner::Settings settings;
    settings.tone = AppNoticeTone::error;
    settings.namedIcon = QStringLiteral("block");
    settings.title = pickText(t, QStringLiteral("Hệ thống đang tạm ngưng nhận đơn mới"), QStringLiteral("New orders are paused system-wide"));
    settings.message = orderingPauseMessage(pause, t);
    settings.key = QStringLiteral("tam-ngung-nhan-don");
    auto *banner = new AppNoticeBanner(std::move(settings), parent);
    banner->setObjectName(QStringLiteral("tam-ngung-nhan-don"));
    return banner;
}

}  // namespace quoven
