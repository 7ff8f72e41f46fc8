/*
 * Builds the amber card for one clock-in that awaits a decision, and the texts it shows. Three
 * free functions turn the record into the date line, the evidence line and its hover text; the
 * constructor calls them once, so a changed record needs a new card. The two callbacks move into
 * the buttons, and the card itself sends nothing. The box layout is the one piece of shared state:
 * resizeEvent turns it by width, and buttonsBeside reads the direction back.
 */
#include "attendance/ui/FlaggedClockInCard.h"

#include "core/time/StoreClock.h"
#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Compared with the card's whole width, margins included: at 420 the buttons sit beside the text,
// at 419 under it.
constexpr int kFlaggedCardButtonsBesideFrom = 420;

// The evidence in amber, wrapped and cut after `lines` lines.
QLabel *flaggedEvidenceLabel(const QString &text, int lines)
{
    QLabel *label = wrappedLabel(text, appFont(12, 600), chipToneText(ChipTone::warning));
    // Measured with the label's own font, so the cap follows a change of size: two lines at a
    // spacing of 15 px stop at 30 px. Text beyond that is hidden without an ellipsis.
    label->setMaximumHeight(lines * QFontMetrics(label->font()).lineSpacing());
    return label;
}

}  // namespace

QString flaggedClockInDateLine(const FlaggedClockIn &record)
{
    // The day as the server sends it ("2026-12-03"), beside the times on the
    // store's clock.
    QString line = record.workDate;
    // Each time is tested on its own. In at 08:02 and out at 17:30 gives "2026-12-03
    // 08:02–17:30"; while the shift is open the line ends after 08:02.
    if (record.clockInAt)
        line += QStringLiteral("  ") + formatStoreTime(*record.clockInAt, QStringLiteral("HH:mm"));
    if (record.clockOutAt)
        line += QString::fromUtf8("–") + formatStoreTime(*record.clockOutAt, QStringLiteral("HH:mm"));
    return line;
}

QString flaggedClockInEvidence(const FlaggedClockIn &record, const AppLocalizations &texts)
{
    QStringList parts;
    // No distance has two causes, told apart by storeHasLocation: the device sent no position, or
    // the shop has no coordinates to measure from. Both branches of this test add a part, so the
    // evidence line is never empty.
    if (!record.distanceM) {
        parts << (record.storeHasLocation
                      ? pickText(texts, QStringLiteral("Máy nhân viên không gửi vị trí"),
                                 QStringLiteral("The staff device sent no location"))
                      : pickText(texts,
                                 QStringLiteral("Quán chưa đặt vị trí nên không tính được khoảng cách — vào Cài đặt "
                                                "cửa hàng để đặt toạ độ"),
                                 QStringLiteral("The shop has no coordinates set, so distance cannot be computed — set "
                                                "them in Store settings")));
    } else {
        const QString distance = QString::number(*record.distanceM);
        const QString radius = QString::number(record.radiusM);
        // A radius below 1 is taken as no limit worth naming. 250 m with a radius of 100 reads
        // "250m from the shop (limit 100m)"; with a radius of 0 it reads "250m from the shop".
        parts << (record.radiusM < 1
                      ? pickText(texts, QStringLiteral("Cách quán ") + distance + QStringLiteral("m"),
                                 distance + QStringLiteral("m from the shop"))
                      : pickText(texts,
                                 QStringLiteral("Cách quán ") + distance + QStringLiteral("m (cho phép ") + radius
                                     + QStringLiteral("m)"),
                                 distance + QStringLiteral("m from the shop (limit ") + radius + QStringLiteral("m)")));
    }
    // A recorded address is itself the sign of an unconfirmed network here. The line only states
    // the fact; the address goes to the hover text.
    if (!record.clockInIp.isEmpty()) {
        parts << pickText(texts, QStringLiteral("Vào ca từ mạng chưa được xác nhận là mạng quán"),
                          QStringLiteral("Clocked in from a network not confirmed as the shop's"));
    }
    if (!record.clockOutAt)
        parts << pickText(texts, QStringLiteral("Đang trong ca"), QStringLiteral("Still on shift"));
    return parts.join(QStringLiteral(" · "));
}

QString flaggedClockInEvidenceTip(const FlaggedClockIn &record, const AppLocalizations &texts)
{
    // Without an address the hover text repeats the whole evidence, which the card may have cut
    // after two lines.
    if (record.clockInIp.isEmpty())
        return flaggedClockInEvidence(record, texts);
    return pickText(texts, QStringLiteral("Địa chỉ mạng ghi nhận được: "), QStringLiteral("Network address recorded: "))
        + record.clockInIp;
}

FlaggedClockInCard::FlaggedClockInCard(const FlaggedClockIn &record, const AppLocalizations &texts,
                                       std::function<void()> onAccept, std::function<void()> onReject,
                                       QWidget *parent)
    : QWidget(parent)
{
    // The record's id makes the name differ from card to card, so one can be found among many.
    setObjectName(QStringLiteral("flaggedCard-") + record.id);
    // Starts side by side; the first resizeEvent corrects this if the card is narrower.
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(14, 12, 14, 12);
    m_layout->setSpacing(10);

    auto *text = new QVBoxLayout;
    text->setSpacing(4);
    auto *name = new ElidedLabel(record.staffName, appFont(14, 700), palette::ink);
    name->setObjectName(QStringLiteral("flaggedName"));
    text->addWidget(name);
    QLabel *date = plainLabel(flaggedClockInDateLine(record), 12, 400, palette::muted);
    date->setObjectName(QStringLiteral("flaggedDate"));
    text->addWidget(date);
    QLabel *evidence = flaggedEvidenceLabel(flaggedClockInEvidence(record, texts), 2);
    evidence->setObjectName(QStringLiteral("flaggedEvidence"));
    evidence->setToolTip(flaggedClockInEvidenceTip(record, texts));
    text->addWidget(evidence);
    // Stretch 1 against 0 for the buttons hands the spare width to the text.
    m_layout->addLayout(text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto *accept = new AccentButton(pickText(texts, QStringLiteral("Chấp nhận"), QStringLiteral("Accept")),
                                    std::move(onAccept));
    accept->setObjectName(QStringLiteral("flaggedAccept"));
    auto *reject = new SecondaryButton(pickText(texts, QStringLiteral("Từ chối"), QStringLiteral("Reject")),
                                       std::move(onReject));
    reject->setObjectName(QStringLiteral("flaggedReject"));
    buttons->addWidget(accept);
    buttons->addWidget(reject);
    buttons->addStretch(0);
    m_layout->addLayout(buttons, 0);
}

bool FlaggedClockInCard::buttonsBeside() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void FlaggedClockInCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Takes the width from the event, and both margins and text are part of it.
    const QBoxLayout::Direction wanted =
        event->size().width() >= kFlaggedCardButtonsBesideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Turning the layout can change the card's height and so bring another resize. The width is
    // then the same, the direction already matches, and it ends there.
    if (m_layout->direction() != wanted)
        m_layout->setDirection(wanted);
}

void FlaggedClockInCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is drawn centred on its path, so the box is drawn in by half a pixel. A card 300
    // wide gets a box from 0.5 to 299.5, and the border is not clipped at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(palette::withOpacity(chipToneBase(ChipTone::warning), 0.35), 1));
    p.setBrush(chipToneTint(ChipTone::warning));
    p.drawRoundedRect(box, 12, 12);
}

}  // namespace quoven
