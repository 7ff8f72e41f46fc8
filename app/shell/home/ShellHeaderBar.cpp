/*
 * Builds the header row of the shell and shares its width out between title, search box and store
 * chip. setState() brings the title and location, provider listeners bring the store, user,
 * attention and search state, and nearly every such change ends in relayout(), which picks the
 * visible parts and asks headerRoomFor() for their widths. Quick search loads its entries on the
 * first focus and shows them in a list that floats over the window. The store chip, flyout rows
 * and suggestions all leave through m_navigate, so they do nothing until that is set.
 */
#include "shell/home/ShellHeaderBar.h"

#include "core/refresh/DetachedTask.h"
#include "shell/root/PageHeaderHolders.h"
#include "core/session/SessionHolder.h"
#include "shell/home/RefreshAllButton.h"
#include "shell/home/ShellLog.h"
#include "shell/home/ShellPaths.h"
#include "shell/home/ShellPopup.h"
#include "shell/home/ShellSources.h"
#include "shell/home/ShellWidgets.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/FieldFrame.h"
#include "ui/Icons.h"
#include "ui/InputFormatters.h"
#include "ui/Initials.h"
#include "ui/PaintedPieces.h"
#include "ui/SearchField.h"

#include <QStyledItemDelegate>
#include <algorithm>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

QList<QuickSearchEntry> quickSearchMatches(const QList<QuickSearchEntry> &entries, const QString &typed)
{
    const QString text = typed.trimmed();
    // Blank text matches everything, so focusing an empty box lists all entries. Otherwise the
    // matches keep the order of the entries and are not ranked.
    if (text.isEmpty())
        return entries;
    QList<QuickSearchEntry> out;
    for (const QuickSearchEntry &e : entries) {
        if (e.title.contains(text, Qt::CaseInsensitive))
            out.append(e);
    }
    return out;
}

// Chooses at most one box. On a wide header a page-search route shows its own box only while the
// page has search active and never falls back to quick search; other routes get quick search
// unless they hide it. A narrow header has no quick search at all.
HeaderSearchBox headerSearchBoxFor(const QString &location, bool wide, bool pageSearchActive)
{
    if (wide) {
        if (isPageSearchRoute(location))
            return pageSearchActive ? HeaderSearchBox::page : HeaderSearchBox::none;
        return hidesQuickSearch(location) ? HeaderSearchBox::none : HeaderSearchBox::quick;
    }
    return showsPageSearchWhenNarrow(location) && pageSearchActive ? HeaderSearchBox::page : HeaderSearchBox::none;
}

int headerSearchBoxWidth(int innerWidth)
{
    // This is the full width, which headerRoomFor() may reduce but not exceed. The step is on the
    // inner width: a wide header loses 32 + 12 px to its margins, so it falls at a header width of
    // 1124.
    return innerWidth >= 1080 ? 260 : 262;
}

namespace {

QString styleForSearch()
{
    // The radius is half the 44 px height the boxes are fixed at, which makes the ends round. The
    // left padding has to clear the icon that HeaderSearchLine paints from 14 to 29 px.
    return QStringLiteral("QLineEdit{background:white;border:1.5px solid #E4ECEA;border-radius:22px;"
                          "padding-left:34px;padding-right:12px;font-size:13px;color:#0F211D;}");
}

// A pill search box of the header: the search icon, 15 px in the muted
// colour, 14 px from the left edge, in the room its style keeps free.
class HeaderSearchLine final : public QLineEdit
{
public:
    explicit HeaderSearchLine(QWidget *parent)
        : QLineEdit(parent)
    {
        installOneLineFormatters(this);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints first, since its style sheet fills the background and would cover
        // an icon drawn earlier.
        QLineEdit::paintEvent(event);
        QPainter p(this);
        paintAppIcon(p, AppIcon::search, QRectF(14, (height() - 15) / 2.0, 15, 15), palette::muted);
    }
};

class StoreChip final : public PressScaleButton
{
public:
    explicit StoreChip(QWidget *parent)
        : PressScaleButton(parent)
    {
        setObjectName(QStringLiteral("storeChip"));
        setFixedHeight(44);
        connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
    }
    void set(const QString &text, bool open)
    {
        m_text = text;
        m_open = open;
        setSemanticLabel(text);
        const QFontMetrics fm(appFont(13, 600));
        // The sum mirrors paintEvent(): 15 px inset, 10 px dot, 8 px gap, the text, then 15 + 2 px
        // at the end. A text of 80 px gives a chip of 130 px; from 170 px on the text is cut with
        // an ellipsis and the chip stays at 220 px.
        setFixedWidth(15 + 10 + 8 + std::min(170, fm.horizontalAdvance(text)) + 15 + 2);
        update();
    }
    QString text() const { return m_text; }
    bool isOpen() const { return m_open; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette::border, 1.5));
        p.setBrush(states().testFlag(InteractionState::hovered) ? palette::pageBackground : palette::white);
        // The outline is 1.5 px wide and centred on its path, so the path moves in by half of that
        // to stay whole inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(m_open ? palette::success : palette::errorRed);
        p.drawEllipse(QRectF(15, (height() - 10) / 2.0, 10, 10));
        p.setPen(palette::ink);
        p.setFont(appFont(13, 600));
        p.drawText(QRectF(33, 0, 170, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_text, Qt::ElideRight, 170));
    }

private:
    QString m_text;
    bool m_open = true;
};

class HeaderAvatar final : public PressScaleButton
{
public:
    explicit HeaderAvatar(QWidget *parent)
        : PressScaleButton(parent)
    {
        setObjectName(QStringLiteral("headerAvatar"));
        setFixedSize(44, 44);
    }
    void setName(const QString &name)
    {
        m_name = name;
        setSemanticLabel(name);
        update();
    }
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle is 42 px in a 44 px button, which leaves 1 px around it.
        QRectF c(0, 0, 42, 42);
        c.moveCenter(QRectF(rect()).center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE3, 0xF0, 0xEF));
        p.drawEllipse(c);
        p.setPen(palette::deepTeal);
        p.setFont(appFont(13, 700));
        p.drawText(c, Qt::AlignCenter, initialsOf(m_name));
    }

private:
    QString m_name;
};

// Each suggestion row carries three values: Qt::UserRole holds the entry's index in m_entries, and
// these two roles hold what the delegate paints besides the title.
constexpr int quickSearchGroupRole = Qt::UserRole + 1;
constexpr int quickSearchIconRole = Qt::UserRole + 2;

// A suggestion row: the source's icon, the title taking the free width and
// the source's name at the right.
class QuickSearchRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option.rect).adjusted(4, 1, -4, -1);
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
            p->setPen(Qt::NoPen);
            p->setBrush(palette::hoverFill);
            p->drawRoundedRect(r, 8, 8);
        }
        const QRectF icon(r.left() + 10, r.center().y() - 8, 16, 16);
        paintShellGlyph(*p, index.data(quickSearchIconRole).toString(), icon, palette::muted);
        const QString group = index.data(quickSearchGroupRole).toString();
        p->setFont(appFont(11, 500));
        // The source's name is measured first because the title gets what is left. In a row 260 px
        // wide with a 40 px name, the icon ends at 30, the name starts at 206, and the title runs
        // from 40 to 198, a box of 158 px.
        const int groupWidth = p->fontMetrics().horizontalAdvance(group);
        const QRectF groupBox(r.right() - 10 - groupWidth, r.top(), groupWidth, r.height());
        p->setPen(palette::muted);
        p->drawText(groupBox, Qt::AlignVCenter | Qt::AlignRight, group);
        p->setFont(appFont(13, 500));
        p->setPen(palette::ink);
        const QRectF titleBox(icon.right() + 10, r.top(), groupBox.left() - 8 - icon.right() - 10, r.height());
        p->drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft,
                    p->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                int(titleBox.width())));
        p->restore();
    }

    // The height has to agree with the 36 px per row that showSuggestions() counts on for the
    // list's geometry; the width is left to the view.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {0, 36}; }
};

struct AttentionLook
{
    const char *vi;
    const char *en;
    const char *icon;
    QColor colour;
};

// Gives the two labels, the icon and the colour for a kind of attention. The texts are string
// literals, so the pointers stay valid for the whole run; a new kind needs a case here, or its row
// has no label and no icon.
AttentionLook attentionLook(AttentionKind kind)
{
    const QColor amber(0xCA, 0x8A, 0x04);
    switch (kind) {
    case AttentionKind::unpaidOrders: return {"Đơn chưa thanh toán", "Unpaid orders", "payments", amber};
    case AttentionKind::lowStock: return {"Cảnh báo sắp hết hàng", "Low-stock alerts", "warning", palette::errorRed};
    case AttentionKind::pendingTickets: return {"Phiếu chờ xử lý", "Pending requests", "ticket", palette::brandTeal};
    case AttentionKind::pendingLeave: return {"Đơn nghỉ chờ duyệt", "Leave requests to review", "calendar", palette::brandTeal};
    case AttentionKind::flaggedAttendance: return {"Lượt chấm công cần xem", "Clock-ins to review", "warning", amber};
    case AttentionKind::pendingClockOutClaim: return {"Lời khai giờ ra", "Clock-out claims", "fingerprint", amber};
    case AttentionKind::expiringDocs:
        return {"Hợp đồng/tài liệu sắp hết hạn", "Contracts/documents expiring soon", "person", palette::errorRed};
    case AttentionKind::draftPayroll: return {"Kỳ lương chưa chốt", "Payroll periods not locked", "payments", palette::success};
    case AttentionKind::pendingAccountDeletion:
        return {"Yêu cầu xoá tài khoản", "Account deletion requests", "person_remove", palette::errorRed};
    case AttentionKind::supportUnread: return {"Tin hỗ trợ mới", "New support messages", "chat", palette::brandTeal};
    }
    return {"", "", "", palette::ink};
}

class AttentionRow final : public PressScaleButton, public PaintedPieces
{
public:
    AttentionRow(const AttentionItem &item, bool vietnamese, QWidget *parent)
        : PressScaleButton(parent)
        , m_item(item)
        , m_look(attentionLook(item.kind))
        , m_label(QString::fromUtf8(vietnamese ? m_look.vi : m_look.en))
    {
        setObjectName(QStringLiteral("attentionRow-") + enumName(item.kind));
        setSemanticLabel(m_label);
        setFixedHeight(46);
        connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
    }

    // The width that shows the label whole on its line beside the count.
    int wholeWidth() const
    {
        // Adds up the same parts that labelBox() and chipBox() place, so that
        // openAttentionFlyout() can size the card before the rows are laid out. With a label of
        // 150 px and a count of 8 px the chip is 24 px and the sum 42 + 10 + 150 + 8 + 24 + 8 =
        // 242; at that width labelBox() is 150 px again. A changed gap has to change in all three.
        const int chipW = QFontMetrics(countFont()).horizontalAdvance(countText()) + 16;
        return int(squareBox().right()) + 10 + wholeTextWidth(labelFont(), m_label) + 8 + chipW + 8;
    }

    QList<PaintedPiece> paintedPieces() const override
    {
        // Reports the text and boxes that paintEvent() uses, through the same helpers, so the two
        // cannot drift apart.
        const QRect chip = chipBox().toAlignedRect();
        return {paintedTextPiece(labelFont(), m_label, labelBox().toRect(), Qt::AlignLeft),
                {countText(), chip, chip}};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        if (states().testFlag(InteractionState::hovered)) {
            p.setBrush(palette::pageBackground);
            p.drawRoundedRect(rect(), 10, 10);
        }
        const QRectF square = squareBox();
        p.setBrush(palette::withOpacity(m_look.colour, 0.12));
        p.drawRoundedRect(square, 10, 10);
        paintShellGlyph(p, QString::fromLatin1(m_look.icon), square.adjusted(9, 9, -9, -9), m_look.colour);
        const QRectF chip = chipBox();
        p.setBrush(palette::withOpacity(m_look.colour, 0.14));
        p.drawRoundedRect(chip, 11, 11);
        p.setFont(countFont());
        p.setPen(m_look.colour);
        p.drawText(chip, Qt::AlignCenter, countText());
        p.setPen(palette::ink);
        p.setFont(labelFont());
        const QRectF label = labelBox();
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(label.width())));
    }

private:
    static QFont countFont() { return appFont(12, 600); }
    static QFont labelFont() { return appFont(13, 600); }
    static QRectF squareBox() { return {8, 6, 34, 34}; }
    QString countText() const { return QString::number(m_item.count); }
    QRectF chipBox() const
    {
        // The chip is placed from the right edge and grows to the left with the count, and
        // labelBox() ends 8 px before it, so a longer count shortens the label and never overlaps
        // it.
        const int chipW = QFontMetrics(countFont()).horizontalAdvance(countText()) + 16;
        return {double(width() - 8 - chipW), (height() - 22) / 2.0, double(chipW), 22};
    }
    QRectF labelBox() const
    {
        const double x = squareBox().right() + 10;
        return {x, 0, chipBox().left() - 8 - x, double(height())};
    }

    // The order of these members matters: the constructor builds the label from the look and the
    // look from the item, and members are initialised in the order they are declared.
    AttentionItem m_item;
    AttentionLook m_look;
    QString m_label;
};

}  // namespace

// Creates every part once, in both the wide and the narrow form, and relayout() later only shows,
// hides and sizes them. The listeners at the end refer to the widgets made above them, so a new
// listener belongs after its widgets.
ShellHeaderBar::ShellHeaderBar(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("shellHeaderBar"));
    const AppLocalizations t = appTextsOf(container);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    m_row = new QHBoxLayout;
    m_row->setSpacing(0);
    outer->addLayout(m_row);
    m_narrowSubtitle = plainLabel(QString(), 13, 400, palette::muted, this);
    m_narrowSubtitle->setObjectName(QStringLiteral("headerNarrowSubtitle"));
    outer->addWidget(m_narrowSubtitle);

    auto *titleBlock = new QWidget(this);
    m_titleBlock = titleBlock;
    auto *titleColumn = new QVBoxLayout(titleBlock);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    m_title = plainLabel(QString(), 28, 800, palette::ink, titleBlock);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_title->setMinimumWidth(40);
    // With the width ignored, a long title does not force the row wider; relayout() cuts the text
    // to the room it has worked out. The subtitle is treated alike.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle = plainLabel(QString(), 13, 400, palette::muted, titleBlock);
    m_subtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleColumn->addWidget(m_title);
    titleColumn->addWidget(m_subtitle);
    titleBlock->setObjectName(QStringLiteral("headerTitleBlock"));

    m_pageSearch = new HeaderSearchLine(this);
    m_pageSearch->setObjectName(QStringLiteral("pageSearchBox"));
    m_pageSearch->setPlaceholderText(pickText(t, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search...")));
    m_pageSearch->setFixedHeight(44);
    m_pageSearch->setStyleSheet(styleForSearch());
    m_pageSearch->setText(container.read(sharedSearchTextProvider));
    // textEdited comes from typing alone, not from setText() or clear(). Text that arrives from
    // the shared holder is therefore not written back to it, which would loop or trim what is
    // being typed.
    connect(m_pageSearch, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_container.notifier(sharedSearchTextProvider).set(text.trimmed());
    });
    // One text for every page search box: what another box (the compact
    // header's, a page's own) typed shows here too.
    listenWhileAlive(this, container, sharedSearchTextProvider,
                     [this](const QString &text) { showSharedSearchText(m_pageSearch, text); });

    m_quickSearch = new HeaderSearchLine(this);
    m_quickSearch->setObjectName(QStringLiteral("quickSearchBox"));
    m_quickSearch->setPlaceholderText(
        pickText(t, QStringLiteral("Đi tới món, bàn, nhân viên…"), QStringLiteral("Go to a dish, table, staff…")));
    m_quickSearch->setFixedHeight(44);
    m_quickSearch->setStyleSheet(styleForSearch());
    // The filter reports focus changes to eventFilter(), which loads the entries and opens or
    // closes the list.
    m_quickSearch->installEventFilter(this);
    connect(m_quickSearch, &QLineEdit::textEdited, this, [this] { showSuggestions(); });

    m_storeChip = new StoreChip(this);
    // m_navigate is looked up at the press, not here, so it may be set after the header is built.
    m_storeChip->setOnPressed([this] {
        if (m_navigate)
            m_navigate(QStringLiteral("/store-settings"));
    });
    m_bell = new GlyphButton(QStringLiteral("bell"), 42, 20, this);
    m_bell->setObjectName(QStringLiteral("attentionBell"));
    m_bell->setBordered(true);
    m_bell->setFill(palette::white, palette::pageBackground);
    m_bell->setOnPressed([this] { openAttentionFlyout(); });
    m_refreshWide = new RefreshAllButton(container, true, 20, t.isVietnamese(), this);
    m_refreshNarrow = new RefreshAllButton(container, false, 18, t.isVietnamese(), this);
    m_avatar = new HeaderAvatar(this);
    // A language switch renames the boxes and buttons at once; the quick
    // search's group names are read again on its next use.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        m_pageSearch->setPlaceholderText(pickText(texts, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search...")));
        m_quickSearch->setPlaceholderText(
            pickText(texts, QStringLiteral("Đi tới món, bàn, nhân viên…"), QStringLiteral("Go to a dish, table, staff…")));
        m_refreshWide->setVietnamese(texts.isVietnamese());
        m_refreshNarrow->setVietnamese(texts.isVietnamese());
        // Loaded entries carry group names in the earlier language, so they are dropped and the
        // next focus loads them again. During a load there is no finished list to drop.
        if (!m_loading)
            m_entries.reset();
        if (m_suggestions)
            m_suggestions->hide();
    });

    // Order of the row; hidden parts take no room.
    m_row->addWidget(titleBlock, 1);
    // The gaps are spacer items of their own and stay when the part beside them is hidden;
    // fixedRowWidth() counts them for that reason.
    m_row->addSpacing(12);
    m_row->addWidget(m_pageSearch);
    m_row->addWidget(m_quickSearch);
    m_row->addSpacing(10);
    m_row->addWidget(m_storeChip);
    m_row->addSpacing(8);
    m_row->addWidget(m_bell);
    m_row->addSpacing(10);
    m_row->addWidget(m_refreshWide);
    m_row->addWidget(m_refreshNarrow);
    m_row->addSpacing(10);
    m_row->addWidget(m_avatar);

    watch(this, container, storeProfileProvider, [this](const auto &) { refreshChrome(); });
    watch(this, container, attentionItemsProvider, [this](const QList<AttentionItem> &items) {
        m_items = items;
        m_bell->setDot(!items.isEmpty());
    });
    watch(this, container, signedInUserProvider, [this](const auto &) { refreshChrome(); });
    listenWhileAlive(this, container, pageSearchActiveProvider, [this](bool active) {
        m_pageSearchActive = active;
        // clear() empties this box alone: it does not emit textEdited, so the shared search text
        // is not touched from here.
        if (!active)
            m_pageSearch->clear();
        relayout();
    });
    // Takes the value in force now, so that later layouts do not depend on a change having come
    // first.
    m_pageSearchActive = container.read(pageSearchActiveProvider);
}

ShellHeaderBar::~ShellHeaderBar()
{
    // The list is a child of the window, not of the header, so it would stay on screen after the
    // header is gone.
    if (m_suggestions)
        m_suggestions->deleteLater();
}

void ShellHeaderBar::setOnAccount(std::function<void()> onAccount)
{
    m_onAccount = std::move(onAccount);
    m_avatar->setOnPressed(m_onAccount);
}

void ShellHeaderBar::setLeading(QWidget *leading)
{
    if (m_leading == leading)
        return;
    // The old widget only leaves the row; it is neither hidden nor deleted here, and its parent
    // stays as it was.
    if (m_leading)
        m_row->removeWidget(m_leading);
    m_leading = leading;
    if (leading) {
        leading->setParent(this);
        m_row->insertWidget(0, leading);
        m_row->insertSpacing(1, 10);
    } else if (m_row->count() > 0 && m_row->itemAt(0)->spacerItem()) {
        // Once the leading widget is out, the 10 px gap that followed it has moved to index 0.
        // takeAt() hands the item over, so it has to be deleted here.
        delete m_row->takeAt(0);
    }
}

// Takes over what the shell wants shown. The fields are stored first because refreshChrome() and
// relayout() read them back, and the old location is kept aside to tell a move from a repeated
// call for the same place. The first call is not a move, so it clears no search text.
void ShellHeaderBar::setState(const QString &title, const QString &subtitle, const QString &location, bool wide,
                              const std::optional<SignedInUser> &fallbackUser)
{
    const QString old = m_location;
    const bool changed = m_started && old != location;
    m_titleText = title;
    m_subtitleText = subtitle;
    m_location = location;
    m_wide = wide;
    m_fallbackUser = fallbackUser;
    if (!m_started) {
        m_started = true;
        // A header that starts on a page-search route shows the text that is already shared, so
        // the box agrees with what the page filters by.
        if (isPageSearchRoute(location))
            m_pageSearch->setText(m_container.read(sharedSearchTextProvider));
    } else if (changed) {
        QPointer<ShellHeaderBar> self(this);
        // Queued, so the box is emptied after the current call has returned; a text just put there
        // by choosing a suggestion goes away in this step too.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && !self->m_quickSearch->text().isEmpty())
                    self->m_quickSearch->clear();
            },
            Qt::QueuedConnection);
        // The old location decides: leaving a page-search route ends its search, even when the new
        // route has a search box as well. The box is emptied at once and the shared text in a
        // queued call, so its listeners do not run in the middle of setState().
        if (isPageSearchRoute(old)) {
            m_pageSearch->clear();
            ProviderContainer *c = &m_container;
            QMetaObject::invokeMethod(
                this, [c] { clearSharedSearchText(*c); }, Qt::QueuedConnection);
        }
    }
    // The font has to be set before refreshChrome(), because relayout() measures the title with
    // it.
    m_title->setFont(appFont(wide ? 28 : 24, 800));
    refreshChrome();
}

void ShellHeaderBar::refreshChrome()
{
    const AppLocalizations t = appTextsOf(m_container);
    const AsyncValue<StoreProfile> profile = m_container.read(storeProfileProvider);
    const QString storeName = profile.value ? profile.value->storeName : QString();
    // Until a profile has loaded the store counts as open, but its name is empty, and relayout()
    // shows no chip without a name.
    const bool open = profile.value ? profile.value->acceptingOrders : true;
    static_cast<StoreChip *>(m_storeChip)
        ->set(storeName + QStringLiteral(" · ") + (open ? pickText(t, QStringLiteral("Mở"), QStringLiteral("Open"))
                                                       : pickText(t, QStringLiteral("Đóng"), QStringLiteral("Closed"))),
              open);
    // The bare name is kept as a property because the chip's own text always has the separator and
    // the state in it, so an empty name could not be told from that text.
    m_storeChip->setProperty("storeName", storeName);
    const SessionState session = m_container.read(signedInUserProvider);
    // The session's user wins; the one given to setState() fills in while the session has none, so
    // the avatar keeps its initials.
    const std::optional<SignedInUser> user = session.user ? session.user : m_fallbackUser;
    static_cast<HeaderAvatar *>(m_avatar)->setName(user ? user->fullName : QString());
    relayout();
}

// Shares the inner width in steps, each taken only while the title still lacks room. With inner
// 900, title 300, fixed 250, search 262 and chip 180, the title has 208; the search narrows to
// 180, which gives 290; the chip then goes, and the search returns to 262 with 388 for the title.
// Passing a chip width of 0 means there is no chip.
HeaderRoom headerRoomFor(int inner, int titleText, int fixed, bool search, int searchWidth, int chipWidth)
{
    constexpr int roomySearch = 180;
    constexpr int leastSearch = 120;
    HeaderRoom room;
    room.chip = chipWidth > 0;
    room.searchWidth = search ? searchWidth : 0;
    // Computed afresh at each call, so every step sees what the one before it changed.
    const auto titleRoom = [&] { return inner - fixed - room.searchWidth - (room.chip ? chipWidth : 0); };
    // Takes from the search just what the title lacks, down to 180 px. The std::min() keeps the
    // lower bound from passing the upper one when the full width is under 180, which std::clamp()
    // does not allow.
    if (search && titleRoom() < titleText)
        room.searchWidth = std::clamp(room.searchWidth - (titleText - titleRoom()), std::min(roomySearch, searchWidth),
                                      searchWidth);
    if (room.chip && titleRoom() < titleText) {
        // Dropping the chip frees its whole width, so the search is worked out anew from its full
        // size and may grow back instead of staying narrowed.
        room.chip = false;
        if (search)
            room.searchWidth = std::clamp(inner - fixed - titleText, std::min(roomySearch, searchWidth), searchWidth);
    }
    // The last step goes down to 120 px. With inner 600, title 300, fixed 150, search 262 and no
    // chip, the first step leaves the search 180 and the title 270; this one takes 30 more, for
    // 150 and 300.
    if (search && titleRoom() < titleText)
        room.searchWidth = std::clamp(room.searchWidth - (titleText - titleRoom()), std::min(leastSearch, searchWidth),
                                      searchWidth);
    // May be less than the title needs, and even below zero in a very narrow row; relayout()
    // raises a negative value to zero.
    room.titleWidth = titleRoom();
    return room;
}

namespace {

// The width a part of the header row takes: its hint, or the width it was
// fixed at.
int headerPartWidth(const QWidget *part)
{
    return std::max(part->sizeHint().width(), part->minimumWidth());
}

}  // namespace

int ShellHeaderBar::fixedRowWidth() const
{
    // Every part of the row but the title, the search boxes and the store
    // chip: the gaps and the buttons shown.
    int fixed = 0;
    // The row is read from the layout itself, so a leading widget or a new button is counted
    // without a change here. Visibility must be set before the call, because hidden widgets are
    // left out.
    for (int i = 0; i < m_row->count(); ++i) {
        QLayoutItem *item = m_row->itemAt(i);
        if (item->spacerItem()) {
            fixed += item->sizeHint().width();
            continue;
        }
        QWidget *w = item->widget();
        // isHidden() is asked, not !isVisible(): the parts of a header that is not on screen yet
        // are not visible, though they will take room. The title, search boxes and chip are
        // skipped because headerRoomFor() shares out the rest between them.
        if (!w || w->isHidden() || w == m_titleBlock || w == m_pageSearch || w == m_quickSearch || w == m_storeChip)
            continue;
        fixed += headerPartWidth(w);
    }
    return fixed;
}

void ShellHeaderBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Runs in a fixed order: choose the search box, show or hide the parts, measure what is left, then
// set widths and texts. Measuring earlier would count buttons of the other header form. It starts
// from the stored full texts each time, so a title cut short comes back whole when the header
// widens.
void ShellHeaderBar::relayout()
{
    m_searchBox = headerSearchBoxFor(m_location, m_wide, m_pageSearchActive);
    const QMargins inset = m_wide ? QMargins(32, 22, 12, 0) : QMargins(24, 12, 24, 0);
    layout()->setContentsMargins(inset);
    const int inner = width() - inset.left() - inset.right();
    m_pageSearch->setVisible(m_searchBox == HeaderSearchBox::page);
    m_quickSearch->setVisible(m_searchBox == HeaderSearchBox::quick);
    const QString storeName = m_storeChip->property("storeName").toString();
    const bool chipWanted = m_wide && !storeName.isEmpty();
    // The chip is shown again on each pass, even if the last one dropped it for lack of room, so
    // it returns as soon as it fits.
    m_storeChip->setVisible(chipWanted);
    m_bell->setVisible(m_wide);
    m_refreshWide->setVisible(m_wide);
    m_refreshNarrow->setVisible(!m_wide);

    // The title (and, on a wide header, the subtitle under it) keeps its
    // text: when the row is short, the search box narrows first, then the
    // store chip goes, then the box narrows to its least; only then is the
    // text cut short, with an ellipsis.
    const QFontMetrics titleMetrics(m_title->font());
    const QFontMetrics subtitleMetrics(m_subtitle->font());
    const int titleNeed = std::max(titleMetrics.horizontalAdvance(m_titleText),
                                   m_wide ? subtitleMetrics.horizontalAdvance(m_subtitleText) : 0);
    const HeaderRoom room = headerRoomFor(inner, titleNeed, fixedRowWidth(), m_searchBox != HeaderSearchBox::none,
                                          headerSearchBoxWidth(inner), chipWanted ? headerPartWidth(m_storeChip) : 0);
    // Both boxes get the width, though at most one is visible; with no search it is 0 and both are
    // hidden.
    m_pageSearch->setFixedWidth(room.searchWidth);
    m_quickSearch->setFixedWidth(room.searchWidth);
    if (chipWanted && !room.chip)
        m_storeChip->setVisible(false);
    const int textRoom = std::max(0, room.titleWidth);
    m_title->setText(titleMetrics.horizontalAdvance(m_titleText) <= textRoom
                         ? m_titleText
                         : titleMetrics.elidedText(m_titleText, Qt::ElideRight, textRoom));
    m_subtitle->setText(subtitleMetrics.horizontalAdvance(m_subtitleText) <= textRoom
                            ? m_subtitleText
                            : subtitleMetrics.elidedText(m_subtitleText, Qt::ElideRight, textRoom));
    m_subtitle->setVisible(m_wide && !m_subtitleText.isEmpty());
    // The narrow subtitle has a line of its own under the row, so it takes the full text and no
    // part in the sharing of the width.
    m_narrowSubtitle->setText(m_subtitleText);
    m_narrowSubtitle->setVisible(!m_wide && !m_subtitleText.isEmpty());
}

QWidget *ShellHeaderBar::bell() const
{
    return m_bell;
}

QWidget *ShellHeaderBar::storeChip() const
{
    return m_storeChip;
}

QWidget *ShellHeaderBar::avatar() const
{
    return m_avatar;
}

// Builds a new card at each opening from the items last received, so an open flyout does not
// follow later changes. A row finishes the popup with its route, and the popup's callback does the
// navigation.
void ShellHeaderBar::openAttentionFlyout()
{
    const AppLocalizations t = appTextsOf(m_container);
    const NguonChuong state = m_container.read(attentionSourceStateProvider);
    auto *card = new ShellCard(16);
    card->setObjectName(QStringLiteral("attentionFlyout"));
    constexpr int flyoutWidth = 300;
    constexpr int flyoutInset = 8;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(flyoutInset, flyoutInset, flyoutInset, flyoutInset);
    column->setSpacing(0);
    // The rows need the popup for their action, but it is opened only after they exist. They share
    // this holder, which is filled at the end; its guarded pointer does not keep the popup alive
    // and reads as null once that is gone.
    auto holder = std::make_shared<QPointer<ShellPopup>>();
    int widest = 0;
    if (m_items.isEmpty()) {
        QString text;
        // An empty list can mean three things, and the source's state tells them apart: loading
        // failed, loading still runs, or there is nothing to do.
        switch (state) {
        case NguonChuong::loi:
            text = pickText(t, QStringLiteral("Không tải được danh sách"), QStringLiteral("Couldn't load the list"));
            break;
        case NguonChuong::dangTai: text = pickText(t, QStringLiteral("Đang tải…"), QStringLiteral("Loading…")); break;
        case NguonChuong::du:
            text = pickText(t, QStringLiteral("Không có việc cần chú ý"), QStringLiteral("You're all caught up"));
            break;
        }
        auto *label = plainLabel(text, 13, 400, palette::muted, card);
        label->setObjectName(QStringLiteral("attentionEmpty"));
        label->setContentsMargins(12, 12, 12, 12);
        column->addWidget(label);
    } else {
        for (const AttentionItem &item : m_items) {
            auto *row = new AttentionRow(item, t.isVietnamese(), card);
            const QString route = item.route;
            row->setOnPressed([holder, route] {
                if (*holder)
                    (*holder)->finish(route);
            });
            column->addWidget(row);
            widest = std::max(widest, row->wholeWidth());
        }
    }
    // 300 wide, or as wide as the longest label needs to show whole ("Hợp
    // đồng/tài liệu sắp hết hạn", "Contracts/documents expiring soon"), as
    // far as the window has room.
    const int room = window() ? window()->width() - 2 * 16 : flyoutWidth;
    // A widest row of 320 px gives 336; an empty list gives 300. In a window of 320 px the room is
    // only 288, so the upper bound is raised to 300, because std::clamp() needs it to be no lower
    // than the minimum.
    card->setFixedWidth(std::clamp(widest + 2 * flyoutInset, flyoutWidth, std::max(flyoutWidth, room)));
    ShellPopup::Options options;
    options.placement = ShellPopup::Placement::belowAnchor;
    options.barrier = Qt::transparent;
    options.anchor = m_bell;
    options.anchorAlignment = Qt::AlignHCenter;
    QPointer<ShellHeaderBar> self(this);
    *holder = ShellPopup::open(this, card, options, [self](const std::optional<QString> &route) {
        if (route && self && self->m_navigate)
            self->m_navigate(*route);
    });
}

bool ShellHeaderBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quickSearch) {
        if (event->type() == QEvent::FocusIn) {
            // On the first focus there may be no entries yet, so showSuggestions() returns at once
            // and loadEntries() opens the list when it is done. Later focuses find the entries
            // ready.
            startLoadingEntries();
            showSuggestions();
        } else if (event->type() == QEvent::FocusOut && m_suggestions) {
            // The list is hidden in a queued call, after the focus change has been dealt with, and
            // the guarded pointer covers the list being deleted in between.
            QPointer<QListWidget> list(m_suggestions);
            QMetaObject::invokeMethod(
                this,
                [list] {
                    if (list)
                        list->hide();
                },
                Qt::QueuedConnection);
        }
    }
    // The event is only observed; the search box still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void ShellHeaderBar::startLoadingEntries()
{
    // One load at a time, and none once a list is there, even an empty one. The list is kept until
    // a language switch drops it, so it shows the data as it was when loaded.
    if (m_entries || m_loading)
        return;
    m_loading = true;
    QPointer<ShellHeaderBar> self(this);
    ProviderContainer *container = &m_container;
    // The loading task checks the header after every wait and drops its
    // result when the header is gone.
    runDetached([self, container] { return loadEntries(self, container); }, QStringLiteral("[shell] tìm nhanh"));
}

// Collects the entries source by source: dishes, tables, stock, staff. Each has a try block of its
// own, so one that fails is logged and left out while the others still count. It is static and
// uses its guarded pointer after the waits, since the header can be destroyed during any of them.
QCoro::Task<> ShellHeaderBar::loadEntries(QPointer<ShellHeaderBar> self, ProviderContainer *container)
{
    // The texts are taken once, before the first wait, so all group names of one load are in the
    // same language.
    const AppLocalizations t = appTextsOf(*container);
    QList<QuickSearchEntry> entries;
    // Reads the user and permissions at each call, so a change during an earlier wait counts for
    // the next source. With no user the role is empty. A source the user may not open is not
    // requested at all.
    const auto allowed = [container](const QString &route) {
        const SessionState session = container->read(signedInUserProvider);
        return canOpenNavEntry(route, session.user ? session.user->role : QString(),
                               container->read(permissionSetProvider));
    };
    try {
        if (allowed(QStringLiteral("/menu"))) {
            const auto items = co_await menuItemsWhenLoaded(*container);
            for (const MenuItem &i : items)
                entries.append({i.name, pickText(t, QStringLiteral("Thực đơn"), QStringLiteral("Menu")),
                                QStringLiteral("/menu"), QStringLiteral("receipt")});
        }
    } catch (const std::exception &e) {
        qCDebug(lcShell).noquote() << "[shell] tìm nhanh bỏ nguồn món:" << e.what();
    }
    if (!self)
        co_return;
    try {
        if (allowed(QStringLiteral("/tables"))) {
            const auto tables = co_await futureOf(*container, diningTablesProvider);
            const QString group = pickText(t, QStringLiteral("Bàn & QR"), QStringLiteral("Tables & QR"));
            for (const DiningTable &d : tables)
                entries.append({group + u' ' + d.tableNumber, group, QStringLiteral("/tables"), QStringLiteral("shopping_cart")});
        }
    } catch (const std::exception &e) {
        qCDebug(lcShell).noquote() << "[shell] tìm nhanh bỏ nguồn bàn:" << e.what();
    }
    if (!self)
        co_return;
    try {
        if (allowed(QStringLiteral("/inventory"))) {
            const auto items = co_await futureOf(*container, inventoryItemsProvider);
            for (const InventoryItem &i : items)
                entries.append({i.name, pickText(t, QStringLiteral("Kho"), QStringLiteral("Inventory")),
                                QStringLiteral("/inventory"), QStringLiteral("warning")});
        }
    } catch (const std::exception &e) {
        qCDebug(lcShell).noquote() << "[shell] tìm nhanh bỏ nguồn kho:" << e.what();
    }
    if (!self)
        co_return;
    try {
        // Staff entries lead to the first of three pages the user may open: the staff page, then
        // the employees page, then staff activity. The last is only assumed here, so the check
        // below still decides whether the accounts are loaded.
        QString staffRoute = QStringLiteral("/staff-activity");
        if (allowed(QStringLiteral("/staff")))
            staffRoute = QStringLiteral("/staff");
        else if (allowed(QStringLiteral("/hr/employees")))
            staffRoute = QStringLiteral("/hr/employees");
        if (allowed(staffRoute)) {
            const auto accounts = co_await futureOf(*container, staffAccountsProvider);
            for (const StaffAccount &a : accounts)
                entries.append({a.fullName, pickText(t, QStringLiteral("Nhân viên"), QStringLiteral("Staff")), staffRoute,
                                QStringLiteral("person_outline")});
        }
    } catch (const std::exception &e) {
        qCDebug(lcShell).noquote() << "[shell] tìm nhanh bỏ nguồn nhân viên:" << e.what();
    }
    if (!self)
        co_return;
    // The list is set in one go, so a half-filled one is never shown, and the loading mark is
    // cleared with it.
    self->m_entries = entries;
    self->m_loading = false;
    // The focus may have left during the load; the list then stays closed until the next focus.
    if (self->m_quickSearch->hasFocus())
        self->showSuggestions();
}

// Fills and places the list for the text in the box. The list widget is made on first use and used
// again after that, while its rows are rebuilt on every call.
void ShellHeaderBar::showSuggestions()
{
    if (!m_entries)
        return;
    const QList<QuickSearchEntry> matches = quickSearchMatches(*m_entries, m_quickSearch->text());
    if (!m_suggestions) {
        // A child of the window, so it can reach below the header, which would clip a child of its
        // own.
        m_suggestions = new QListWidget(window());
        m_suggestions->setObjectName(QStringLiteral("quickSearchSuggestions"));
        // The list takes no focus, so a click on a row leaves the search box focused and does not
        // set off the hiding in eventFilter() before the click arrives.
        m_suggestions->setFocusPolicy(Qt::NoFocus);
        m_suggestions->setItemDelegate(new QuickSearchRowDelegate(m_suggestions));
        m_suggestions->setStyleSheet(QStringLiteral("QListWidget{background:white;border:1.5px solid #E4ECEA;"
                                                    "border-radius:12px;font-size:13px;}"));
        QPointer<ShellHeaderBar> self(this);
        connect(m_suggestions, &QListWidget::itemClicked, this, [self](QListWidgetItem *item) {
            if (!self || !self->m_entries)
                return;
            // The rows hold an index, and the entries may have been dropped since the list was
            // filled; the checks turn a stale row into a click without effect.
            const int index = item->data(Qt::UserRole).toInt();
            if (index >= 0 && index < self->m_entries->size())
                self->chooseQuickSearchEntry(self->m_entries->at(index));
        });
    }
    m_suggestions->clear();
    for (const QuickSearchEntry &e : matches) {
        auto *row = new QListWidgetItem(e.title, m_suggestions);
        // The index is the place in the full list, not among the matches, because the click
        // handler looks it up in m_entries. For equal entries indexOf() gives the first.
        row->setData(Qt::UserRole, int(m_entries->indexOf(e)));
        row->setData(quickSearchGroupRole, e.group);
        row->setData(quickSearchIconRole, e.icon);
        row->setSizeHint(QSize(0, 36));
    }
    const QPoint at = m_quickSearch->mapTo(window(), QPoint(0, m_quickSearch->height() + 4));
    // The list is as wide as the box and grows with its rows: 3 matches give 8 + 108 = 116 px and
    // 10 give 368; from 11 on the height stays at 380 and the rest is scrolled.
    m_suggestions->setGeometry(at.x(), at.y(), m_quickSearch->width(), std::min(380, 8 + 36 * int(matches.size())));
    m_suggestions->setVisible(!matches.isEmpty());
    // Raised on every call, because a page widget added to the window later would otherwise lie
    // over it.
    m_suggestions->raise();
}

void ShellHeaderBar::chooseQuickSearchEntry(const QuickSearchEntry &entry)
{
    // setText() does not emit textEdited, so filling in the title does not open the suggestions
    // again. The list is also hidden directly below, without waiting for the queued call that
    // losing the focus sets off.
    m_quickSearch->setText(entry.title);
    m_quickSearch->clearFocus();
    if (m_suggestions)
        m_suggestions->hide();
    if (m_navigate)
        m_navigate(entry.route);
}

}  // namespace quoven
