/*
 * Builds one cell of the tables grid from a settings snapshot, as a wide card or a compact tile,
 * chosen once in the constructor. The child widgets get their texts and colours while they are
 * built and are not updated later, so a changed table or selection needs a new tile; resizing only
 * adjusts width limits and hides or shows the compact chip. The card's outline is painted by hand
 * beneath the children. The table's actions are fetched when the user opens them, shown in a popup
 * or a dialog, and started from a zero timer after that surface was told to close.
 */
#include "orders/ui/TableTile.h"

#include "orders/TableTexts.h"
#include "orders/ui/TableActions.h"
#include "orders/ui/TableQrView.h"
#include "orders/ui/TintedDownloadButton.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "core/time/Clock.h"
#include "ui/AppCheckbox.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Text colours of the payment label: green once the session is settled, amber until then.
const QColor tilePaidGreen{0x14, 0x6B, 0x48};
const QColor tileUnpaidAmber{0x93, 0x64, 0x02};

// Only the in-use state gets the primary tone; the other states share the neutral one and differ
// by their label alone. The chip has no parent until the caller adds it to a layout.
StatusChip *tableStatusChip(const DiningTable &table, const AppLocalizations &texts)
{
    const TableState state = tableStateOf(table);
    auto *chip = new StatusChip(tableStateLabel(state, texts),
                                state == TableState::inUse ? ChipTone::primary : ChipTone::neutral, std::nullopt, true);
    chip->setObjectName(QStringLiteral("table-status-chip"));
    return chip;
}

QLabel *tileLabel(const QString &text, double px, int weight, const QColor &colour, const char *name)
{
    QLabel *label = plainLabel(text, px, weight, colour);
    label->setObjectName(QString::fromLatin1(name));
    // With an ignored horizontal policy the text's length does not count in the layout, so a long
    // table number or subtitle cannot widen the tile. A label that has to keep its own width is
    // made with plainLabel instead, as the total is.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A small grey QR mark for tiles and thumbnails without a code.
class TableQrGlyph final : public QWidget
{
public:
    explicit TableQrGlyph(int side)
    {
        setObjectName(QStringLiteral("table-qr-icon"));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::muted, 1.5));
        // The mark is drawn on a grid of 24 units scaled to the widget: a side of 18 gives s =
        // 0.75, so a corner square of 7 units is 5.25 px wide.
        const double s = width() / 24.0;
        for (const QPointF at : {QPointF(3, 3), QPointF(14, 3), QPointF(3, 14)})
            p.drawRoundedRect(QRectF(at * s, QSizeF(7 * s, 7 * s)), s, s);
        p.fillRect(QRectF(15 * s, 15 * s, 2.5 * s, 2.5 * s), palette::muted);
        p.fillRect(QRectF(18.5 * s, 18.5 * s, 2.5 * s, 2.5 * s), palette::muted);
    }
};

// The three-dot button of the wide card.
class TableDotsButton final : public PressScaleButton
{
public:
    explicit TableDotsButton(std::function<void()> onPressed)
    {
        // openFlyout finds the button by this name to place the menu under it, so the two must
        // change together.
        setObjectName(QStringLiteral("table-actions-button"));
        setFixedSize(44, 44);
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::muted);
        // The dots sit 5.5 px apart around the centre: in the 44 px button their centres are at y
        // = 16.5, 22 and 27.5.
        const QPointF c = QRectF(rect()).center();
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(QPointF(c.x(), c.y() + i * 5.5), 1.8, 1.8);
    }
};

// The menu of a wide card: one entry per action, over a transparent
// barrier (a popup closes on a click outside).
QWidget *tableActionsFlyout(QWidget *anchor, const QList<TableAction> &actions)
{
    // A popup is a window of its own although it has a parent, so it is placed in global
    // coordinates; the anchor still owns it and takes it along when it is destroyed.
    auto *flyout = new QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint);
    flyout->setObjectName(QStringLiteral("table-actions-flyout"));
    // Closing also deletes the flyout, which sets the tile's guarded m_flyout pointer back to
    // null.
    flyout->setAttribute(Qt::WA_DeleteOnClose);
    flyout->setStyleSheet(QStringLiteral("#table-actions-flyout { background: white; border: 1.5px solid #E4ECEA; "
                                         "border-radius: 14px; }"
                                         "#table-actions-flyout QPushButton { border: none; text-align: left; "
                                         "padding: 10px 16px; background: transparent; }"
                                         "#table-actions-flyout QPushButton:hover { background: #EEF3F1; }"));
    auto *column = new QVBoxLayout(flyout);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const TableAction action = actions.at(i);
        auto *item = new QPushButton(action.label);
        item->setObjectName(QStringLiteral("table-action-%1").arg(i));
        item->setFont(appFont(14, 500));
        // The item's own sheet sets just the colour; padding, border and hover still come from the
        // flyout's sheet.
        if (action.destructive)
            item->setStyleSheet(QStringLiteral("color: #B23325;"));
        // The flyout closes first and the action starts on a later turn of the event loop, when
        // the click has been handled. The timer holds its own copy of the action and has no
        // context object, so deleting the flyout does not cancel it.
        QObject::connect(item, &QPushButton::clicked, flyout, [flyout, run = action.run] {
            flyout->close();
            QTimer::singleShot(0, run);
        });
        column->addWidget(item);
    }
    // The size has to be settled before the move, because the position is reckoned from the
    // flyout's width. Right edges line up: with the anchor's bottom right corner at (500, 300) and
    // a flyout 180 px wide, its top left corner goes to (320, 300).
    flyout->adjustSize();
    const QPoint bottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    flyout->move(bottomRight - QPoint(flyout->width(), 0));
    flyout->show();
    return flyout;
}

}  // namespace

// The container is kept as a plain pointer and not owned, so it must outlive the tile. The
// settings are stored before either build method runs, as both read them.
TableTile::TableTile(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(&container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("table-tile-") + m_settings.table.id);
    // The rounded card leaves the corners of the widget unpainted, so the background behind it has
    // to be drawn there.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (m_settings.compact)
        buildCompact();
    else
        buildWide();
}

// While selecting, the checkbox takes the place of the dots button and the download button is left
// out, so a wide card then offers nothing but the choice.
void TableTile::buildWide()
{
    const DiningTable &t = m_settings.table;
    const AppLocalizations texts = appTextsOf(*m_container);
    const bool inUse = t.hasActiveSession;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    QLabel *number = tileLabel(t.tableNumber, 30, 800, inUse ? palette::ink : palette::muted, "table-number");
    header->addWidget(number, 1);
    header->addSpacing(8);
    m_wideChip = tableStatusChip(t, texts);
    header->addWidget(m_wideChip, 0, Qt::AlignVCenter);
    header->addSpacing(4);
    if (m_settings.selecting) {
        auto *box = new AppCheckbox;
        box->setObjectName(QStringLiteral("table-select-box"));
        box->setValue(m_settings.selected);
        // The box's new value is ignored: the screen owns the selection and builds the tile again
        // with the new state. The callback keeps its own copy of onToggle, which may be empty.
        box->setOnChanged([toggle = m_settings.onToggle](bool) {
            if (toggle)
                toggle();
        });
        header->addWidget(box, 0, Qt::AlignVCenter);
    } else {
        header->addWidget(new TableDotsButton([this] { openActions(); }), 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    column->addSpacing(8);
    column->addWidget(
        tileLabel(wideTableSubtitle(t, appClock().now(), texts), 12.5, 400, palette::muted, "table-subtitle"));
    column->addSpacing(16);

    auto *qrRow = new QHBoxLayout;
    qrRow->setSpacing(12);
    auto *thumb = new QFrame;
    thumb->setObjectName(QStringLiteral("table-qr-thumb"));
    // The 56 px frame less 6 px of margin on either side leaves 44 px, the side given to the QR
    // view below; change them together.
    thumb->setFixedSize(56, 56);
    thumb->setStyleSheet(QStringLiteral("#table-qr-thumb { background: white; border: 1.5px solid #E4ECEA; "
                                        "border-radius: 12px; }"));
    auto *thumbLayout = new QVBoxLayout(thumb);
    thumbLayout->setContentsMargins(6, 6, 6, 6);
    if (t.qrUrl.isEmpty())
        thumbLayout->addWidget(new TableQrGlyph(24), 0, Qt::AlignCenter);
    else
        thumbLayout->addWidget(new TableQrView(t.qrUrl, 44, palette::ink), 0, Qt::AlignCenter);
    qrRow->addWidget(thumb, 0, Qt::AlignTop);
    auto *qrText = new QVBoxLayout;
    qrText->setSpacing(2);
    qrText->addWidget(tileLabel(pickText(texts, QStringLiteral("QR bàn"), QStringLiteral("Table QR")), 13, 600,
                                palette::ink, "table-qr-title"));
    qrText->addWidget(tileLabel(t.qrEnabled ? pickText(texts, QStringLiteral("Bật"), QStringLiteral("On"))
                                            : pickText(texts, QStringLiteral("Tắt"), QStringLiteral("Off")),
                                13, 600, t.qrEnabled ? palette::deepTeal : palette::muted, "table-qr-state"));
    // An optional line, but the grid's height for wide cards counts it for all tables, so cards
    // with and without it are equally tall.
    if (hourlyPricingActive(t)) {
        qrText->addSpacing(4);
        qrText->addWidget(tileLabel(hourlySuffix(t, texts), 11.5, 400, palette::muted, "table-hourly"));
    }
    qrText->addStretch(1);
    qrRow->addLayout(qrText, 1);
    column->addLayout(qrRow);
    column->addStretch(1);
    if (!m_settings.selecting) {
        auto *download = new TintedDownloadButton(
            pickText(texts, QStringLiteral("Tải QR · In"), QStringLiteral("Download QR · Print")), [this] {
                openTableQrDialog(this, *m_container, m_settings.table);
            });
        download->setObjectName(QStringLiteral("table-download-button"));
        column->addWidget(download);
    }
}

// The header has room for one extra, picked in this order: the checkbox while selecting, the chip
// for a table in use, then the QR mark if the settings ask for it. So a table in use shows no chip
// while selecting and m_compactChip stays null, yet its payment row is still built.
void TableTile::buildCompact()
{
    const DiningTable &t = m_settings.table;
    const AppLocalizations texts = appTextsOf(*m_container);
    const bool inUse = t.hasActiveSession;
    const bool inactive = t.status == u"INACTIVE";
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(tileLabel(t.tableNumber, 26, 800, inUse ? palette::ink : palette::muted, "table-number"), 1);
    if (m_settings.selecting) {
        header->addSpacing(8);
        auto *box = new AppCheckbox;
        box->setObjectName(QStringLiteral("table-select-box"));
        box->setValue(m_settings.selected);
        box->setOnChanged([toggle = m_settings.onToggle](bool) {
            if (toggle)
                toggle();
        });
        header->addWidget(box, 0, Qt::AlignVCenter);
    } else if (inUse) {
        header->addSpacing(8);
        m_compactChip = tableStatusChip(t, texts);
        header->addWidget(m_compactChip, 0, Qt::AlignVCenter);
    } else if (m_settings.qrIcon) {
        header->addSpacing(8);
        header->addWidget(new TableQrGlyph(18), 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    column->addSpacing(6);
    column->addWidget(tileLabel(compactTableStatusLine(t, appClock().now(), texts), 12.5, 400, palette::muted,
                                "table-status-line"));
    column->addStretch(1);
    // The bottom of the tile depends on the state: total and payment for a table in use, a hint to
    // open a free one, and nothing for an inactive one.
    if (inUse) {
        m_paymentRow = new QWidget;
        auto *bottom = new QHBoxLayout(m_paymentRow);
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->setSpacing(8);
        // The total is no tileLabel, so its text counts in the layout and is not squeezed like the
        // other lines.
        QLabel *total = plainLabel(formatMoney(t.sessionTotal), 15, 800, palette::ink);
        total->setObjectName(QStringLiteral("table-total"));
        bottom->addWidget(total);
        m_payment = plainLabel(tablePaymentLabel(t, texts), 12, 700,
                               tableSessionSettled(t) ? tilePaidGreen : tileUnpaidAmber);
        m_payment->setObjectName(QStringLiteral("table-payment-label"));
        bottom->addWidget(m_payment);
        bottom->addStretch(1);
        column->addWidget(m_paymentRow);
    } else if (!inactive) {
        column->addWidget(tileLabel(pickText(texts, QStringLiteral("Chạm để mở bàn"), QStringLiteral("Click to open table")),
                                    12.5, 600, palette::brandTeal, "table-open-hint"));
    }
}

void TableTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The chip takes at most 45 % of the card's inner width (its side
    // paddings off), whatever width the grid gave the card.
    if (m_wideChip)
        m_wideChip->setMaximumWidth(std::max(0, int(0.45 * (width() - 40))));
    // Below 150 px the chip is hidden and the table number gets its room.
    if (m_compactChip)
        m_compactChip->setVisible(width() >= 150);
    if (m_payment) {
        // The limit does not fall below the text's own width plus 2 px. On a tile 160 px wide the
        // share is 0.6 * 152, cut to 91: a text of 70 px may take up to 91, one of 100 px gets
        // 102.
        const int own = QFontMetrics(m_payment->font()).horizontalAdvance(m_payment->text()) + 2;
        m_payment->setMaximumWidth(std::max(own, int(0.6 * (width() - 8))));
    }
}

void TableTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool inUse = m_settings.table.hasActiveSession;
    const double pen = inUse ? 2 : 1.5;
    p.setPen(QPen(inUse ? palette::brandTeal : palette::border, pen));
    p.setBrush(palette::white);
    // A stroke is centred on its path, so the box is drawn in by half the pen, 1 px for the in-use
    // outline and 0.75 px otherwise; without it the outer half would be clipped at the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    p.drawRoundedRect(box, 16, 16);
}

// A release outside the tile does not count, so a press can be abandoned by dragging away. While
// selecting, a click toggles the tile in both layouts; otherwise only the compact tile reacts as a
// whole, and the wide card leaves its actions to its buttons.
void TableTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_settings.selecting) {
        // The screen's callback rebuilds the whole content, this tile included, so no member is
        // used after the call.
        if (m_settings.onToggle)
            m_settings.onToggle();
        return;
    }
    if (m_settings.compact)
        openActionDialog();
}

void TableTile::openActions()
{
    if (m_settings.compact)
        openActionDialog();
    else
        openFlyout();
}

// The actions are asked for anew at each opening. There is no dots button while selecting, and the
// menu is then placed against the tile itself.
void TableTile::openFlyout()
{
    QWidget *anchor = findChild<QWidget *>(QStringLiteral("table-actions-button"));
    m_flyout = tableActionsFlyout(anchor ? anchor : this, tableActionsFor(this, *m_container, m_settings.table));
}

// Actions, texts and table number are copied into the builder, so the dialog's content does not
// read from the tile.
void TableTile::openActionDialog()
{
    const QList<TableAction> actions = tableActionsFor(this, *m_container, m_settings.table);
    const AppLocalizations texts = appTextsOf(*m_container);
    const QString number = m_settings.table.tableNumber;
    openAppDialog(this, [actions, texts, number](DialogRoute &route) -> QWidget * {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const TableAction action = actions.at(i);
            // Same order as in the flyout: dismiss the dialog, then start the action on a later
            // turn of the event loop from a copy of its own.
            auto *button = new SecondaryButton(action.label, [&route, run = action.run] {
                route.dismiss();
                QTimer::singleShot(0, run);
            });
            button->setObjectName(QStringLiteral("table-action-%1").arg(i));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (action.destructive)
                button->setTextColour(palette::errorText);
            column->addWidget(button);
        }
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [&route] { route.dismiss(); });
        AppDialog::Settings settings;
        settings.title = pickText(texts, QStringLiteral("Số bàn"), QStringLiteral("Table number")) + u' ' + number;
        settings.content = body;
        settings.actions = {cancel};
        settings.maxWidth = 368;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("table-action-dialog"));
        return dialog;
    });
}

}  // namespace quoven
