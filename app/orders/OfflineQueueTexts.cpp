/*
 * Turns the device queue's state, the result of a sync and the server's refusal codes into
 * sentences for the user. Each sentence is built in Vietnamese and English, and pickText chooses
 * by the localization passed in. The functions keep no state and do not call one another. The
 * banner's text and its warning tone are worked out separately from the same queue state, as are
 * the sync message and its success flag, so a new condition has to be considered in both halves of
 * a pair.
 */
#include "orders/OfflineQueueTexts.h"

#include "core/texts/AppTexts.h"

#include <QStringList>

namespace quoven {

// Codes are compared exactly, letter case included, and the first match returns. A code that
// matches nothing reaches the general sentence at the end, so the result is never empty.
QString offlineQueueErrorMessage(const QString &code, const AppLocalizations &t)
{
    if (code == u"OFFLINE_SOLD_AT_INVALID")
        return pickText(t, QStringLiteral("Giờ bán không hợp lệ."), QStringLiteral("The sale time is invalid."));
    if (code == u"OFFLINE_SOLD_AT_FUTURE")
        return pickText(t, QStringLiteral("Giờ bán nằm ở tương lai — kiểm tra đồng hồ của máy."),
                        QStringLiteral("The sale time is in the future — check this device’s clock."));
    // The 72 hours are written into both sentences and measured nowhere in this function, so a
    // different limit on the server means editing both texts.
    if (code == u"OFFLINE_SOLD_AT_TOO_OLD")
        return pickText(t,
                        QStringLiteral("Đơn bán cách đây quá 72 giờ nên máy chủ không nhận nữa. Hãy ghi doanh thu này "
                                       "bằng tay."),
                        QStringLiteral("This sale is older than 72 hours and the server no longer accepts it. Record "
                                       "this revenue manually."));
    if (code == u"OFFLINE_TOTAL_MISMATCH")
        return pickText(t, QStringLiteral("Tổng tiền không khớp các món trong đơn."),
                        QStringLiteral("The total does not match the items in the order."));
    if (code == u"OFFLINE_ITEM_NOT_IN_STORE")
        return pickText(t, QStringLiteral("Có món không thuộc thực đơn của quán này."),
                        QStringLiteral("An item does not belong to this store’s menu."));
    if (code == u"ORDER_KEY_CONFLICT")
        return pickText(t, QStringLiteral("Mã đơn này đã gắn với một đơn khác trên máy chủ."),
                        QStringLiteral("This order key is already used by a different order on the server."));
    // HTTP_403 has the form an upload gets when the refusal's body carries no code, so a bare 403
    // reads the same as the two named permission codes.
    if (code == u"FORBIDDEN" || code == u"PERMISSION_DENIED" || code == u"HTTP_403")
        return pickText(t, QStringLiteral("Tài khoản này không có quyền ghi đơn và thu tiền."),
                        QStringLiteral("This account is not allowed to record orders and payments."));
    // The code itself is shown when it has no sentence of its own: HTTP_422 becomes "The server
    // rejected the order (HTTP_422)."
    return pickText(t, QStringLiteral("Máy chủ từ chối đơn (") + code + QStringLiteral(")."),
                    QStringLiteral("The server rejected the order (") + code + QStringLiteral(")."));
}

// Parts are added in a fixed order and a part with a zero count is skipped, so joining never
// leaves a stray separator. Online with 2 waiting and 3 rejected gives "2 orders waiting to sync ·
// 3 orders rejected by the server"; online with all counts at zero gives an empty string.
QString offlineQueueBannerText(const OfflineQueueState &state, const QString &storeId, bool orderingPaused,
                               const AppLocalizations &t)
{
    const int waiting = pendingCountForStore(state, storeId);
    const int rejected = rejectedCountForStore(state, storeId);
    const int other = otherStoreCount(state, storeId);
    QStringList parts;
    // orderingPaused only chooses between the two offline sentences. While the queue is not
    // offline, a pause adds nothing to the banner.
    if (state.offline) {
        parts << (orderingPaused
                      ? pickText(t,
                                 QStringLiteral("Hệ thống đang tạm ngưng nhận đơn — đơn tại quầy được lưu trên máy, tự "
                                                "gửi khi mở lại"),
                                 QStringLiteral("Ordering is paused system-wide — counter orders are saved on this "
                                                "device and sent when ordering reopens"))
                      : pickText(t, QStringLiteral("Mất kết nối máy chủ — đơn tại quầy đang được lưu trên máy"),
                                 QStringLiteral("Server unreachable — counter orders are being saved on this device")));
    }
    if (waiting > 0)
        parts << pickText(t, QString::number(waiting) + QStringLiteral(" đơn chờ gửi"),
                          QString::number(waiting) + QStringLiteral(" orders waiting to sync"));
    if (rejected > 0)
        parts << pickText(t, QString::number(rejected) + QStringLiteral(" đơn bị máy chủ từ chối"),
                          QString::number(rejected) + QStringLiteral(" orders rejected by the server"));
    if (other > 0)
        parts << pickText(t, QString::number(other) + QStringLiteral(" đơn của quán khác đang nằm trên máy này"),
                          QString::number(other) + QStringLiteral(" orders from another store are on this device"));
    // Unlike the three counts above, this one is taken straight from the state without the store
    // id, so it shows whichever store is current.
    if (state.unreadable > 0)
        parts << pickText(t,
                          QString::number(state.unreadable)
                              + QStringLiteral(" đơn lưu trên máy bị hỏng, không đọc được — đã cất riêng, hãy ghi "
                                               "doanh thu bằng tay"),
                          QString::number(state.unreadable)
                              + QStringLiteral(" saved orders on this device could not be read — kept aside; record "
                                               "their revenue manually"));
    return parts.join(QStringLiteral(" · "));
}

// Waiting orders and orders of another store do not raise the tone by themselves. A banner that
// only says "4 orders waiting to sync" stays informational.
bool offlineQueueBannerWarns(const OfflineQueueState &state, const QString &storeId)
{
    return state.offline || rejectedCountForStore(state, storeId) > 0 || state.unreadable > 0;
}

QString offlineSyncMessage(const OfflineSyncResult &r, const AppLocalizations &t)
{
    // The "can't reach" sentence is kept for an offline run that sent nothing. A run that sent 2
    // and then lost the server with 3 left still reports its counts: "Synced 2 · rejected 0 ·
    // still waiting 3".
    if (!r.offline || r.sent > 0) {
        // Each arg() fills the lowest-numbered marker still left, so the calls must stay in the
        // order sent, rejected, remaining in both languages.
        return pickText(t,
                        QStringLiteral("Đã gửi %1 · bị từ chối %2 · còn chờ %3").arg(r.sent).arg(r.rejected).arg(r.remaining),
                        QStringLiteral("Synced %1 · rejected %2 · still waiting %3").arg(r.sent).arg(r.rejected).arg(r.remaining));
    }
    return pickText(t,
                    QStringLiteral("Vẫn chưa tới được máy chủ. Đơn vẫn nằm an toàn trên máy và sẽ tự gửi khi có kết nối."),
                    QStringLiteral("Still can’t reach the server. The orders are safe on this device and will sync "
                                   "automatically."));
}

bool offlineSyncSucceeded(const OfflineSyncResult &r)
{
    // All four conditions must hold. A run that found nothing to send also passes, since its
    // counts are all zero.
    return !r.offline && !r.deferred && r.rejected == 0 && r.remaining == 0;
}

QString offlineLogoutQuestionTitle(const AppLocalizations &t)
{
    return pickText(t, QStringLiteral("Còn đơn chưa gửi về máy chủ"), QStringLiteral("Orders not yet synced"));
}

// The count goes into both texts as given. Zero would still produce a question, so whether to ask
// at all is decided by the caller.
QString offlineLogoutQuestion(int n, const AppLocalizations &t)
{
    return pickText(t,
                    QStringLiteral("Máy này còn %1 đơn bán ngoại tuyến chưa gửi. Đơn vẫn được giữ trên máy sau khi đăng "
                                   "xuất và chỉ gửi khi đăng nhập lại ĐÚNG quán của đơn. Vẫn đăng xuất?")
                        .arg(n),
                    QStringLiteral("This device still has %1 offline orders that are not synced. They stay on the "
                                   "device after you log out and only sync when you log back in to THEIR store. Log "
                                   "out anyway?")
                        .arg(n));
}

}  // namespace quoven
