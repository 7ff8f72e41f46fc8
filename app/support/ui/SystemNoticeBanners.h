#pragma once

#include "support/SystemNotices.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace quoven {

class AppLocalizations;
class ProviderContainer;

// The tone, icon and label of a notice's kind, as the banner shows them.
struct NoticeKindLook
{
    int tone = 0;  // an AppNoticeTone
    QString icon;  // a name of the kit's icon set
    QString label;
};
NoticeKindLook noticeKindLook(const SystemNotice &notice, const QDateTime &now, const AppLocalizations &texts);

// The banner's title and message lines (joined with "\n").
QString systemNoticeTitle(const SystemNotice &notice, const QDateTime &now, const AppLocalizations &texts);
QString systemNoticeMessage(const SystemNotice &notice, int more, const AppLocalizations &texts);
QString orderingPauseMessage(const OrderingPause &pause, const AppLocalizations &texts);

// One platform notice with its hide button and, when it has one, its
// "View details" link. It does not rotate: hiding the shown notice lets the
// next one take its place on the next build.
QWidget *makeSystemNoticeCarousel(ProviderContainer &container, const SystemNotice &notice, const QDateTime &now,
                                  std::function<void()> hide, int more, QWidget *parent = nullptr);

// The system-wide pause of new orders.
QWidget *makeOrderingPausedBanner(ProviderContainer &container, const OrderingPause &pause, QWidget *parent = nullptr);

// "Xem chi tiết" / "View details", opening `address` in the browser.
QWidget *makeNoticeDetailsLink(ProviderContainer &container, const QString &address, const QColor &colour,
                               QWidget *parent = nullptr);

}  // namespace quoven
