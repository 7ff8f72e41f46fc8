/*
 * Builds the two tiles a dish can appear as, a bordered card with a picture on top and a flat row
 * with a thumbnail, and the small pieces they share. The dish is read once, in the constructor,
 * and nothing here refreshes a tile later, so a changed dish needs a new one. The owner passes two
 * callbacks: edit runs from the card's link or from a press on the row, toggle from the selling
 * switch. Names and other free text go into a label that cuts itself to the width it gets, so long
 * text does not widen a tile.
 */
#include "menu/ui/MenuItemCard.h"

#include "ui/CoverPicture.h"
#include "ui/FieldFrame.h"
#include "ui/Format.h"
#include "ui/LabeledSwitch.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The card's fonts come from these small functions so that menuItemCardFonts() reports the very
// ones the constructor uses; a size changed in the constructor alone would leave that list wrong.
QFont cardNameFont(bool compact)
{
    return appFont(compact ? 14 : 15, 700);
}
QFont cardCategoryFont()
{
    return appFont(12, 400);
}
QFont cardPriceFont(bool compact)
{
    return appFont(compact ? 14 : 15, 700);
}

// Keeps the whole string and never cuts it with an ellipsis. The Ignored width policy stops a long
// price from widening the card; what does not fit is clipped and can be read in the tooltip.
QLabel *oneLine(const QString &text, const QFont &font, const QColor &colour)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setText(text);
    label->setToolTip(text);
    return label;
}

// A label that cuts its text with an ellipsis at the width it gets.
class ElidedLabel final : public QLabel
{
public:
    // The height is fixed to one line and the width policy is Ignored, so neither the full nor the
    // cut text changes the label's size. That is what lets resizeEvent() call setText() without
    // setting off another resize.
    ElidedLabel(const QString &text, const QFont &font, const QColor &colour)
        : m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setFont(font);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, colour);
        setPalette(pal);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(0);
        setFixedHeight(QFontMetrics(font).height());
        setText(text);
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cuts m_full, not the text on show: a label made narrow and then wide again would
        // otherwise keep its ellipsis.
        setText(QFontMetrics(font()).elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

// The handler holds its own copy of toggle, so the caller's actions may go away. With an empty
// toggle a press does nothing.
LabeledSwitch *makeSellingSwitch(const AppLocalizations &t, const MenuItem &item, const std::function<void()> &toggle)
{
    // Any change asks for the opposite of the dish's status; the switch
    // follows the record after the reload.
    auto *s = new LabeledSwitch(item.isActive(), [toggle](bool) {
        if (toggle)
            toggle();
    }, pickText(t, QStringLiteral("Đang bán"), QStringLiteral("Selling")));
    s->setObjectName(QStringLiteral("menu-item-selling"));
    return s;
}

}  // namespace

std::optional<MenuItemChip> menuItemStatusChip(const AppLocalizations &t, const MenuItem &item)
{
    // Tested before the stock, so a dish that is both off sale and low on stock gets the neutral
    // chip and no warning.
    if (!item.isActive())
        return MenuItemChip{pickText(t, QStringLiteral("Ngừng bán"), QStringLiteral("Not selling")), false};
    if (item.lowStock)
        return MenuItemChip{pickText(t, QStringLiteral("Sắp hết NL"), QStringLiteral("Low stock")), true};
    return std::nullopt;
}

// The option groups line of the wide card is not listed: it uses the same size and weight as the
// category and shares its line with the Edit link.
QList<QFont> menuItemCardFonts(bool compact)
{
    return {cardNameFont(compact), cardCategoryFont(), cardPriceFont(compact), EditLink::linkFont()};
}

EditLink::EditLink(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : PressScaleButton(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("menu-item-edit"));
    setClickCursor(true);
    setSemanticLabel(text);
    setOnPressed(std::move(onPressed));
    // The underline is decided in paintEvent(), so a change of hover shows only after a repaint.
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
}

QFont EditLink::linkFont()
{
    return appFont(13, 600);
}

// The 4 extra pixels are the 2 on each side that paintEvent() leaves free: a text 30 wide asks for
// 34 and is drawn in 34 - 2 - 2 = 30. Change both together or the text is clipped.
QSize EditLink::sizeHint() const
{
    const QFontMetrics m(linkFont());
    return QSize(m.horizontalAdvance(m_text) + 4, m.height() + 6);
}

void EditLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont font = linkFont();
    font.setUnderline(states().testFlag(InteractionState::hovered));
    p.setFont(font);
    p.setPen(palette::deepTeal);
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

MenuItemCard::MenuItemCard(const AppLocalizations &t, const MenuItem &item, const QString &categoryName, bool compact,
                           MenuItemTileActions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("menu-item-card-") + item.id);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    auto *picture = new CoverPicture(item.imageUrl, item.name, 12, 28);
    picture->setObjectName(QStringLiteral("menu-item-picture"));
    picture->setFixedHeight(compact ? 110 : 158);
    column->addWidget(picture);
    if (const auto chip = menuItemStatusChip(t, item)) {
        // The chip is a child of the picture and in no layout, so it lies over the image and must
        // be placed and sized by hand. Without a chip m_chip stays null, and callers of chip()
        // have to allow for that.
        m_chip = new StatusChip(chip->text, chip->warning ? ChipTone::warning : ChipTone::neutral, std::nullopt, true,
                                picture);
        m_chip->setObjectName(QStringLiteral("menu-item-chip"));
        m_chip->move(10, 9);
        m_chip->resize(m_chip->sizeHint());
    }

    auto *name = new ElidedLabel(item.name, cardNameFont(compact), palette::ink);
    name->setObjectName(QStringLiteral("menu-item-name"));
    column->addWidget(name);
    auto *category = new ElidedLabel(categoryName, cardCategoryFont(), palette::muted);
    category->setObjectName(QStringLiteral("menu-item-category"));
    column->addWidget(category);
    // Takes up the spare height, so the price and Edit lines sit at the bottom of a card that is
    // taller than its content.
    column->addStretch(1);

    auto *priceLine = new QHBoxLayout;
    priceLine->setSpacing(8);
    auto *price = oneLine(formatMoney(item.price), cardPriceFont(compact), palette::ink);
    price->setObjectName(QStringLiteral("menu-item-price"));
    priceLine->addWidget(price, 1);
    m_switch = makeSellingSwitch(t, item, actions.toggle);
    m_switch->setToolTip(item.isActive() ? pickText(t, QStringLiteral("Đã ẩn"), QStringLiteral("Hidden"))
                                         : pickText(t, QStringLiteral("Đang bán"), QStringLiteral("Active")));
    priceLine->addWidget(m_switch);
    column->addLayout(priceLine);

    auto *edit = new EditLink(pickText(t, QStringLiteral("Sửa"), QStringLiteral("Edit")), actions.edit);
    // A compact card leaves out the option groups and keeps the link at the left; in the wide one
    // the groups take the free width and push the link to the right.
    if (compact) {
        auto *line = new QHBoxLayout;
        line->addWidget(edit);
        line->addStretch(1);
        column->addLayout(line);
    } else {
        auto *separator = new QWidget;
        separator->setFixedHeight(1);
        separator->setStyleSheet(QStringLiteral("background:#EEF3F1;"));
        column->addWidget(separator);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *groups = new ElidedLabel(item.optionGroupNames.join(QStringLiteral(" · ")), appFont(12, 400),
                                       palette::muted);
        groups->setObjectName(QStringLiteral("menu-item-groups"));
        line->addWidget(groups, 1);
        line->addWidget(edit);
        column->addLayout(line);
    }
}

void MenuItemCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1));
    p.setBrush(palette::white);
    // The 1 px pen is centred on the path. Moving the path in by half a pixel keeps the whole line
    // inside the widget and sharp on its straight sides.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

MenuItemRow::MenuItemRow(const AppLocalizations &t, const MenuItem &item, const QString &categoryName,
                         MenuItemTileActions actions, QWidget *parent)
    : PressScaleButton(parent)
{
    setObjectName(QStringLiteral("menu-item-row-") + item.id);
    setClickCursor(true);
    // Less the 10 px margins above and below, 58 px remain for the 48 px thumbnail and the two
    // text lines.
    setFixedHeight(78);
    setOnPressed(actions.edit);
    connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    auto *thumb = new CoverPicture(item.imageUrl, item.name, 10, 18);
    thumb->setObjectName(QStringLiteral("menu-item-picture"));
    thumb->setFixedSize(48, 48);
    // The picture and the labels let the mouse through, so a press on them counts as a press on
    // the row. The switch does not get this attribute, as it has to take its own presses.
    thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(thumb);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(item.name, appFont(14, 700), palette::ink);
    name->setObjectName(QStringLiteral("menu-item-name"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    // Without a category the price stands alone, so the line does not begin with a separator.
    const QString sub = categoryName.isEmpty() ? formatMoney(item.price)
                                               : categoryName + QStringLiteral(" · ") + formatMoney(item.price);
    auto *subtitle = new ElidedLabel(sub, appFont(12, 400), palette::muted);
    subtitle->setObjectName(QStringLiteral("menu-item-subtitle"));
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitle = subtitle;
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    m_switch = makeSellingSwitch(t, item, actions.toggle);
    line->addWidget(m_switch);
    setContent(content);
}

// Returns the uncut text, whatever the width on screen. The cast holds because the constructor
// stores nothing but an ElidedLabel in m_subtitle; keep it so.
QString MenuItemRow::subtitle() const
{
    return static_cast<ElidedLabel *>(m_subtitle)->fullText();
}

void MenuItemRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::border, 1));
    p.setBrush(states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace quoven
