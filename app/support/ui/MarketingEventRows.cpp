/*
 * Builds the list of marketing events as plain widgets, in a shape chosen from a width the caller
 * passes in. Events come out either as stacked cards or as a header with rows, and both shapes are
 * put together from the same small builders for the programme text, phase chip, switch and
 * buttons. Event data flows one way into labels; a press goes back to the page through the
 * callbacks in EventRowActions. The widgets do not follow later changes to an event, the store day
 * or the chosen width, so each such change needs a new call. Object names end in the event id,
 * which tells the rows' controls apart.
 */
#include "support/ui/MarketingEventRows.h"

#include "support/MarketingEventTexts.h"
#include "support/ui/MarketingWidgets.h"
#include "ui/FieldFrame.h"
#include "ui/LabeledSwitch.h"
#include "ui/NamedIcons.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The literals hold Vietnamese letters as UTF-8 bytes, so both are decoded with fromUtf8 before
// pickText chooses one for the current language.
QString rowsPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// The 40 × 28 banner thumbnail; a broken-image sign when it cannot load.
class EventThumbnail final : public EventPicture
{
public:
    // The lambda paints a pale block over the box it is given, so the picture's place is marked by
    // colour.
    explicit EventThumbnail(const MarketingEvent &event)
        : EventPicture(event.bannerImageUrl, 6,
                       [](QPainter &p, const QRectF &box) { p.fillRect(box, QColor(0xEE, 0xF3, 0xF1)); })
    {
        setObjectName(QStringLiteral("marketing-event-thumb-") + event.id);
        setFixedSize(40, 28);
    }

protected:
    void paintOverlay(QPainter &p, const QRectF &box) override
    {
        // The insets turn a full 40 × 28 box into a centred 18 × 18 square: 40 - 22 wide and 28 -
        // 10 high.
        if (failed())
            paintNamedIcon(p, QStringLiteral("broken_image"), box.adjusted(11, 5, -11, -5), palette::muted);
    }
};

QLabel *elidedLine(const QString &text, double px, int weight, const QColor &colour, int lines)
{
    // The tooltip carries the whole text, because the label itself may show only part of it.
    QLabel *label = plainLabel(text, px, weight, colour);
    label->setToolTip(text);
    if (lines > 1) {
        label->setWordWrap(true);
        // Caps the wrapped text at the given number of lines plus 2 px; with a line spacing of 17
        // and two lines that is 36 px. Text past the cap is cut off without an ellipsis.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 2);
    } else {
        label->setMinimumWidth(1);
        // With Ignored the layout disregards the text's own width, so a long text cannot widen its
        // row.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    return label;
}

// Elides single-line labels to the width they get.
class ElidingLabel final : public QLabel
{
public:
    // The full text is set first so that the label has a proper height hint before its first
    // resize. Plain text format shows any markup typed into an event's name or description as it
    // was typed.
    ElidingLabel(const QString &text, const QFont &font, const QColor &colour)
        : m_full(text)
    {
        setFont(font);
        setTextFormat(Qt::PlainText);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, colour);
        setPalette(pal);
        setMinimumWidth(1);
        // This policy also matters for resizeEvent: changing the text there changes the size hint,
        // and Ignored keeps that hint from feeding back into the width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text);
        QLabel::setText(text);
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // Cuts from m_full, not from the text on show, so a label that was shortened gets its
        // words back when it grows wider.
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
        QLabel::resizeEvent(event);
    }

private:
    // The uncut text; QLabel's own text holds the shortened form after a resize.
    QString m_full;
};

// Lays out thumbnail, text and an optional trailing widget from left to right. Table rows ask for
// one description line and no trailing widget; cards ask for bold, two lines and the switch. The
// cell takes over the trailing widget through its layout.
QWidget *programmeCell(const MarketingEvent &event, bool bold, int descriptionLines, QWidget *trailing = nullptr)
{
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Without a banner address no thumbnail is added, so the name starts at the left edge instead
    // of after an empty box.
    if (!event.bannerImageUrl.isEmpty())
        row->addWidget(new EventThumbnail(event), 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *name = new ElidingLabel(event.name, appFont(14, bold ? 700 : 600), palette::ink);
    name->setObjectName(QStringLiteral("marketing-event-name-") + event.id);
    text->addWidget(name);
    if (!event.description.isEmpty()) {
        // A description of several lines wraps and is cut by height, while a single line ends in
        // an ellipsis that follows the width.
        QWidget *description = descriptionLines > 1
            ? static_cast<QWidget *>(elidedLine(event.description, 12.5, 400, palette::muted, descriptionLines))
            : new ElidingLabel(event.description, appFont(12.5, 400), palette::muted);
        description->setObjectName(QStringLiteral("marketing-event-description-") + event.id);
        text->addWidget(description);
    }
    // The stretch gives the text all the width that the thumbnail and the trailing widget leave
    // over.
    row->addLayout(text, 1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignTop);
    return cell;
}

LabeledSwitch *statusToggle(const AppLocalizations &texts, const MarketingEvent &event, const EventRowActions &actions)
{
    // A draft is never live: its switch shows off, and switching it on
    // puts it live.
    const bool disabled = event.status == u"DISABLED" || event.status == u"DRAFT";
    // The callback runs long after this function has returned, when the caller's list may be gone,
    // so it keeps its own copy of the event rather than the reference.
    const MarketingEvent held = event;
    auto *toggle = new LabeledSwitch(!disabled,
                                     [actions, held](bool on) {
                                         // Calling an empty std::function throws, so an action the
                                         // page left unset makes the control do nothing.
                                         if (actions.toggle)
                                             actions.toggle(held, on);
                                     },
                                     event.name);
    toggle->setObjectName(QStringLiteral("marketing-event-switch-") + event.id);
    toggle->setToolTip(disabled ? rowsPick(texts, "Bật", "Enable") : rowsPick(texts, "Tắt", "Disabled"));
    return toggle;
}

StatusChip *phaseChip(const AppLocalizations &texts, const MarketingEvent &event, const QDate &storeDay)
{
    // The label and the tone both come from this one phase, so the chip's words and colour cannot
    // disagree.
    const QString phase = eventPhase(event, storeDay);
    auto *chip = new StatusChip(eventPhaseLabel(texts, phase), eventPhaseTone(phase), std::nullopt, true);
    chip->setObjectName(QStringLiteral("marketing-event-phase-") + event.id);
    return chip;
}

// The explanation is the same for all events, so the callback gets no event; the id only goes into
// the object name.
MarketingIconButton *usageInfoButton(const AppLocalizations &texts, const MarketingEvent &event,
                                     const EventRowActions &actions)
{
    auto *info = new MarketingIconButton(MarketingGlyph::info,
                                         rowsPick(texts, "Vì sao lượt dùng có thể giảm?", "Why can the use count go down?"),
                                         palette::muted, [actions] {
                                             if (actions.usageInfo)
                                                 actions.usageInfo();
                                         },
                                         14);
    info->setObjectName(QStringLiteral("marketing-event-usage-info-") + event.id);
    return info;
}

// Edit, duplicate and delete for one event. The three presses share one held copy of the event as
// it was when the row was built.
QWidget *actionButtons(const AppLocalizations &texts, const MarketingEvent &event, const EventRowActions &actions)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The leading stretch pushes the buttons to the right edge of the cell, whatever width it is
    // given.
    row->addStretch(1);
    const MarketingEvent held = event;
    auto *edit = new MarketingIconButton(MarketingGlyph::edit, rowsPick(texts, "Sửa", "Edit"), palette::ink, [actions, held] {
        if (actions.edit)
            actions.edit(held);
    });
    edit->setObjectName(QStringLiteral("marketing-event-edit-") + event.id);
    auto *duplicate = new MarketingIconButton(MarketingGlyph::copy, rowsPick(texts, "Nhân bản", "Duplicate"), palette::ink,
                                              [actions, held] {
                                                  if (actions.duplicate)
                                                      actions.duplicate(held);
                                              });
    duplicate->setObjectName(QStringLiteral("marketing-event-duplicate-") + event.id);
    auto *remove = new MarketingIconButton(MarketingGlyph::remove, rowsPick(texts, "Xoá", "Delete"),
                                           QColor(0xDD, 0x6B, 0x52), [actions, held] {
                                               if (actions.remove)
                                                   actions.remove(held);
                                           });
    remove->setObjectName(QStringLiteral("marketing-event-delete-") + event.id);
    row->addWidget(edit);
    row->addWidget(duplicate);
    row->addWidget(remove);
    return box;
}

// Sets the width and hands the same widget back, so it can wrap an argument to addWidget. Header
// and rows must pass the same width for a column, or titles and values stop lining up.
QWidget *fixedCell(QWidget *content, int width)
{
    content->setFixedWidth(width);
    return content;
}

QWidget *line()
{
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E4ECEA; border: none;"));
    return divider;
}

// The programme column takes what the fixed columns leave. In the wide table those need 110 + 150
// + 112 + 156 + 136 = 664, and with five gaps of 8 and margins of 24 that makes 728, leaving 172
// of 900 px. The medium table needs 420 in the same way and leaves 180 of 600 px.
QWidget *tableRows(const AppLocalizations &texts, const QList<MarketingEvent> &events, bool wide, const QDate &storeDay,
                   const EventRowActions &actions)
{
    auto *table = new QWidget;
    table->setObjectName(wide ? QStringLiteral("marketing-events-wide-table") : QStringLiteral("marketing-events-medium-table"));
    auto *column = new QVBoxLayout(table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto headerLabel = [](const QString &text) {
        QLabel *label = plainLabel(text, 12, 700, palette::muted);
        label->setMinimumWidth(1);
        return label;
    };
    auto *header = new QHBoxLayout;
    // Side margins and spacing repeat those of the rows below; a change to one has to be made in
    // both.
    header->setContentsMargins(12, 8, 12, 8);
    header->setSpacing(8);
    header->addWidget(headerLabel(rowsPick(texts, "Chương trình", "Program")), 1);
    if (wide)
        header->addWidget(fixedCell(headerLabel(rowsPick(texts, "Loại", "Type")), 110));
    header->addWidget(fixedCell(headerLabel(rowsPick(texts, "Thời gian", "Time")), wide ? 150 : 96));
    if (wide)
        header->addWidget(fixedCell(headerLabel(rowsPick(texts, "Lượt dùng", "Uses")), 112));
    header->addWidget(fixedCell(headerLabel(rowsPick(texts, "Trạng thái", "Status")), wide ? 156 : 140));
    // The buttons' column has no title, but its width must still be reserved or the other titles
    // would shift to the right.
    header->addWidget(fixedCell(new QWidget, 136));
    column->addLayout(header);
    for (const MarketingEvent &event : events) {
        column->addWidget(line());
        auto *rowWidget = new QWidget;
        rowWidget->setObjectName(QStringLiteral("marketing-event-row-") + event.id);
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        row->addWidget(programmeCell(event, false, 1), 1);
        if (wide) {
            QLabel *type = plainLabel(eventTypeLabel(texts, event.type), 13, 400, palette::ink);
            type->setObjectName(QStringLiteral("marketing-event-type-") + event.id);
            row->addWidget(fixedCell(type, 110));
        }
        // The wide table asks for the other form of the date text and lets it wrap to two lines;
        // the medium one keeps its form on a single line in 96 px.
        QLabel *time = wide ? elidedLine(eventDateText(event, true), 13, 400, palette::ink, 2)
                            : plainLabel(eventDateText(event, false), 13, 400, palette::ink);
        time->setObjectName(QStringLiteral("marketing-event-time-") + event.id);
        row->addWidget(fixedCell(time, wide ? 150 : 96));
        if (wide) {
            auto *uses = new QWidget;
            auto *usesRow = new QHBoxLayout(uses);
            usesRow->setContentsMargins(0, 0, 0, 0);
            usesRow->setSpacing(2);
            QLabel *usesText = plainLabel(eventUsageText(texts, event), 13, 400, palette::ink);
            usesText->setObjectName(QStringLiteral("marketing-event-uses-") + event.id);
            usesRow->addWidget(usesText);
            usesRow->addWidget(usageInfoButton(texts, event, actions));
            usesRow->addStretch(1);
            row->addWidget(fixedCell(uses, 112));
        }
        auto *status = new QWidget;
        auto *statusRow = new QHBoxLayout(status);
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusRow->setSpacing(8);
        statusRow->addWidget(phaseChip(texts, event, storeDay));
        statusRow->addWidget(statusToggle(texts, event, actions));
        statusRow->addStretch(1);
        row->addWidget(fixedCell(status, wide ? 156 : 140));
        row->addWidget(fixedCell(actionButtons(texts, event, actions), 136));
        column->addWidget(rowWidget);
    }
    return table;
}

QWidget *eventCards(const AppLocalizations &texts, const QList<MarketingEvent> &events, const QDate &storeDay,
                    const EventRowActions &actions)
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("marketing-events-cards"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const MarketingEvent &event : events) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("marketing-event-card-") + event.id);
        // The selector names this one card. A bare QFrame rule would also reach the labels inside,
        // since QLabel is a QFrame, and draw a border round each of them.
        card->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1.5px solid #E4ECEA; border-radius: 14px; }")
                                .arg(card->objectName()));
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(6);
        inner->addWidget(programmeCell(event, true, 2, statusToggle(texts, event, actions)));
        QLabel *time = plainLabel(eventDateText(event, true), 13, 400, palette::ink);
        time->setObjectName(QStringLiteral("marketing-event-time-") + event.id);
        inner->addWidget(time);
        auto *usesRow = new QHBoxLayout;
        usesRow->setSpacing(2);
        QLabel *uses = plainLabel(eventUsageText(texts, event), 13, 400, palette::muted);
        uses->setObjectName(QStringLiteral("marketing-event-uses-") + event.id);
        usesRow->addWidget(uses);
        // In a card the info button appears only when the event has a usage limit to explain.
        if (eventUsageLimit(event))
            usesRow->addWidget(usageInfoButton(texts, event, actions));
        usesRow->addStretch(1);
        inner->addLayout(usesRow);
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(phaseChip(texts, event, storeDay));
        bottom->addStretch(1);
        bottom->addWidget(actionButtons(texts, event, actions));
        inner->addLayout(bottom);
        column->addWidget(card);
    }
    return list;
}

}  // namespace

QWidget *marketingEventsTable(const AppLocalizations &texts, const QList<MarketingEvent> &events, int width,
                              const QDate &storeDay, const EventRowActions &actions)
{
    // The width is taken as given and not measured here: 599 gives cards, 600 and 899 the medium
    // table, 900 the wide one. The page wraps its table in a card from the same 600, so the two
    // thresholds belong together.
    if (width < 600)
        return eventCards(texts, events, storeDay, actions);
    return tableRows(texts, events, width >= 900, storeDay, actions);
}

}  // namespace quoven
