/*
 * Lists the people now on shift, each with initials, position, clock-in time and time worked, and
 * closes with a line about the next shift when one is given. Everything is built in the
 * constructor from the lists and clock as they stand then. The card holds no members of its own,
 * so a change of staff, or a later reading of the time worked, needs a new card.
 */
#include "reports/ui/OnShiftCard.h"

#include "reports/ui/DashboardCardRules.h"
#include "ui/Initials.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// 40 px circle with the person's initials on a pale teal.
class ShiftInitials final : public QWidget
{
public:
    // The initials are worked out once here and kept, so painting only has to draw the stored
    // text.
    explicit ShiftInitials(const QString &name, QWidget *parent)
        : QWidget(parent)
        , m_initials(initialsOf(name))
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Blending the tint onto white gives an opaque fill, whatever background the circle sits
        // on.
        painter.setBrush(palette::blend(palette::white, palette::withOpacity(palette::brandTeal, 0.12)));
        painter.drawEllipse(rect());
        // The fill above was drawn without a pen, so a pen has to be set again before the text or
        // nothing would be drawn.
        painter.setPen(palette::deepTeal);
        painter.setFont(appFont(13, 700));
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

}  // namespace

OnShiftCard::OnShiftCard(const QList<OnShiftStaff> &staff, const AppLocalizations &texts,
                         const std::optional<NextShift> &nextShift, QWidget *parent)
    : ReportCardBox(16, parent)
{
    setObjectName(QStringLiteral("onShiftCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Đang trong ca"), QStringLiteral("On shift now")),
                                      17, 700, palette::ink, 1, this),
                      1);
    // The count comes from the same list as the rows, so an empty list reads "0 people" above the
    // line saying that no one is on shift.
    header->addWidget(new StatusChip(QString::number(staff.size())
                                         + pickText(texts, QStringLiteral(" người"), QStringLiteral(" people")),
                                     ChipTone::primary, std::nullopt, true, this));
    layout->addLayout(header);

    // There is no early return, because the next shift may still have to be shown below; the loop
    // over an empty list adds nothing.
    if (staff.isEmpty()) {
        layout->addWidget(makeReportLabel(pickText(texts, QStringLiteral("Chưa có ai vào ca"),
                                                   QStringLiteral("No one on shift")),
                                          13, 400, palette::muted, 1, this));
    }
    // The time is read once, before the loop, so that all durations on the card are measured
    // against the same moment.
    const QDateTime now = toStoreTime(appClock().now());
    for (const OnShiftStaff &person : staff) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new ShiftInitials(person.name, this), 0, Qt::AlignTop);
        auto *texts2 = new QVBoxLayout;
        texts2->setSpacing(2);
        texts2->addWidget(makeReportLabel(person.name, 14, 700, palette::ink, 2, this));
        const QString since = pickText(texts, QStringLiteral("vào "), QStringLiteral("since "))
                              + formatStoreTime(person.clockInAt, QStringLiteral("HH:mm"));
        // A position of "Barista" gives "Barista · since 08:30"; an empty one leaves "since 08:30"
        // without a stray separator.
        texts2->addWidget(makeReportLabel(person.position.isEmpty() ? since : person.position + QStringLiteral(" · ") + since,
                                          12, 400, palette::muted, 2, this));
        row->addLayout(texts2, 1);
        auto *chip = new StatusChip(timeOnShiftText(texts, person.clockInAt, now), ChipTone::success, std::nullopt,
                                    true, this);
        chip->setObjectName(QStringLiteral("onShiftDuration"));
        row->addWidget(chip, 0, Qt::AlignVCenter);
        layout->addLayout(row);
    }

    // The divider belongs to the next-shift line, so neither appears when no next shift is given.
    if (nextShift) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #E4ECEA;"));
        layout->addWidget(divider);
        auto *row = new QHBoxLayout;
        // The words carry their own leading space and trailing separator, since they are joined
        // directly between name and start time: "Morning", tomorrow and "07:00" give "Morning
        // shift tomorrow · 07:00".
        const QString when = nextShift->isTomorrow
                                 ? pickText(texts, QStringLiteral(" mai · "), QStringLiteral(" shift tomorrow · "))
                                 : pickText(texts, QStringLiteral(" hôm nay · "), QStringLiteral(" shift today · "));
        QLabel *line = makeReportLabel(nextShift->name + when + nextShift->startTime, 12, 400, palette::muted, 2, this);
        line->setObjectName(QStringLiteral("nextShiftLine"));
        row->addWidget(line, 1);
        row->addWidget(makeReportLabel(QString::number(nextShift->assignedCount)
                                           + pickText(texts, QStringLiteral(" người đã xếp"), QStringLiteral(" assigned")),
                                       12, 700, palette::brandTeal, 1, this));
        layout->addLayout(row);
    }
}

}  // namespace quoven
