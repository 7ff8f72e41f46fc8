/*
 * Supplies the shared pieces the Zalo cards are put together from: notices, status chips, loading
 * and error faces, counter tiles, the card frame and its texts. A card builds on the frame and
 * appends to its body column, while the frame adds the margins and paints the border behind the
 * content. Widgets created here by the free functions with new get no parent, so the caller must
 * place them in a layout or own them.
 */
#include "support/ui/ZnsCardParts.h"

#include "core/errors/FriendlyError.h"
#include "core/net/HttpFailure.h"
#include "core/time/StoreClock.h"
#include "support/ZnsTexts.h"
#include "support/ui/ZnsTextViews.h"
#include "ui/ClampedLabel.h"
#include "ui/AppNoticeBanner.h"
#include "ui/FieldFrame.h"
#include "ui/Shimmer.h"
#include "ui/Skeletons.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

AppNoticeBanner *znsNoticeBox(const QString &key, const QString &text)
{
    AppNoticeBanner::Settings settings = noticeSettings(text, AppNoticeTone::warning, key);
    settings.icon = AppIcon::info;
    return new AppNoticeBanner(settings);
}

ChipTone znsStatusTone(const QString &status)
{
    // The comparison is exact and case-sensitive: "SENT" gives success, while "sent" falls through
    // to neutral.
    if (status == u"SENT")
        return ChipTone::success;
    if (status == u"PENDING")
        return ChipTone::info;
    if (status == u"FAILED")
        return ChipTone::destructive;
    return ChipTone::neutral;
}

StatusChip *znsStatusChip(const QString &status, const AppLocalizations &texts, bool dense)
{
    return new StatusChip(znsStatusText(status, texts), znsStatusTone(status), std::nullopt, dense);
}

AsyncViewSettings znsAsyncSettings(const AppLocalizations &texts, std::function<QWidget *()> placeholder,
                                   std::function<void()> onRetry)
{
    AsyncViewSettings settings;
    settings.padding = 8;
    // The lambda outlives this call inside the settings, so it holds its own copy of the texts.
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        try {
            // Rethrowing is how the type of the stored error is found out. A null pointer must not
            // be rethrown, so it skips to the general sentence, as does any error the empty
            // handler below swallows.
            if (error)
                std::rethrow_exception(error);
        } catch (const HttpFailure &) {
            return friendlyError(error, texts);
        } catch (...) {
        }
        return pickText(texts, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong"));
    };
    settings.loadingPlaceholder = std::move(placeholder);
    settings.onRetry = std::move(onRetry);
    return settings;
}

QWidget *znsPlaceholderRows(int rows)
{
    return new SkeletonList(rows);
}

QWidget *znsPlaceholderBlock()
{
    return new ShimmerScope(new SkeletonBar(std::nullopt, 64, 6));
}

ZnsCounterTile::ZnsCounterTile(const QString &key, const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
{
    // The value label takes the bare key, so the tile adds a suffix to keep the two object names
    // apart.
    setObjectName(key + QStringLiteral("-o"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *caption = new ClampedLabel(label, appFont(12, 500), palette::muted, 1);
    caption->setObjectName(QStringLiteral("zns-o-nhan"));
    column->addWidget(caption);
    auto *shown = new ZnsShrinkLabel(value, appFont(22, 800), palette::ink);
    shown->setObjectName(key);
    column->addWidget(shown);
}

void ZnsCounterTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1));
    p.setBrush(palette::white);
    // A stroke is centred on its path, so the inset of half the pen keeps it inside the widget: at
    // width 100 the path runs from 0.5 to 99.5 and the border covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

ZnsCardFrame::ZnsCardFrame(const QString &key, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(key);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(16, 16, 16, 16);
    m_body->setSpacing(12);
}

int ZnsCardFrame::innerWidth() const
{
    // The 32 is the left and right margin of 16 set in the constructor, and must change with them.
    // A width of 300 leaves 268; below 32 the result stays 0.
    return std::max(0, width() - 32);
}

void ZnsCardFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1.5));
    p.setBrush(palette::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);
}

QWidget *znsCardTitle(const QString &text)
{
    QLabel *title = plainLabel(text, 16, 700, palette::ink);
    title->setObjectName(QStringLiteral("zns-tieu-de"));
    return title;
}

QWidget *znsHeading(const QString &text)
{
    return plainLabel(text, 14, 600, palette::ink);
}

QString znsTimeText(const std::optional<QDateTime> &time, bool withYear)
{
    if (!time)
        return QStringLiteral("—");
    return formatStoreTime(*time, withYear ? QStringLiteral("HH:mm dd/MM/yyyy") : QStringLiteral("HH:mm dd/MM"));
}

}  // namespace quoven
