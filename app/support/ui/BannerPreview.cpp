/*
 * Builds the card that previews the banners customers see. bannerPreviewCard lays out a title, a
 * BannerRotationPreview, an explanation and sometimes a warning. The preview holds one BannerBox,
 * which sets the size, and rebuild puts a new face into it: a tile for the shown event, or the
 * default box when there are no banners. The position is a shared int, so whoever passes it in
 * sees the steps taken here.
 */
#include "support/ui/BannerPreview.h"

#include "support/ui/MarketingWidgets.h"
#include "ui/AppCard.h"
#include "ui/FieldFrame.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

// The texts are plain char literals with Vietnamese letters, so they must be decoded as UTF-8
// before pickText chooses one.
QString bannerPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// Handed to EventPicture as the painter of the gradient face; it runs from the top left to the
// bottom right corner and fills the whole box.
void paintBannerGradient(QPainter &p, const QRectF &box)
{
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor(0x00, 0x87, 0x5A));
    gradient.setColorAt(1, QColor(0x0D, 0xA4, 0xE8));
    p.fillRect(box, gradient);
}

// The banner face: picture or gradient, the shade, then the two lines.
class BannerTileFace final : public EventPicture
{
public:
    // Name and description are copied into members, because the overlay is painted long after the
    // constructor returns and the event may be gone by then.
    explicit BannerTileFace(const MarketingEvent &event)
        : EventPicture(event.bannerImageUrl, 14, paintBannerGradient)
        , m_name(event.name)
        , m_description(event.description)
    {
        setObjectName(QStringLiteral("banner-preview-") + event.id);
        setAccessibleName(event.name);
    }

protected:
    void paintOverlay(QPainter &p, const QRectF &box) override
    {
        // Starts 45% of the way down, at 54 px in a box 120 px high. Above its start a gradient
        // repeats its first colour, here fully transparent, so filling the whole box leaves the
        // upper part unchanged.
        QLinearGradient shade(box.left(), box.top() + box.height() * 0.45, box.left(), box.bottom());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 153));
        p.fillRect(box, shade);
        // Leaves 20 px free on each side, so 280 px in a box 320 px wide; longer texts are cut
        // with an ellipsis.
        const double width = box.width() - 40;
        // The lower edge of the next line of text. The lines are laid out from the bottom up, the
        // description first, so without one the name takes its place at the bottom.
        double bottom = box.bottom() - 18;
        if (!m_description.isEmpty()) {
            const QFont small = appFont(12.5, 400);
            const QFontMetricsF fm(small);
            p.setFont(small);
            p.setPen(QColor(255, 255, 255, 230));
            // drawText takes a point on the baseline, so the descent is subtracted to keep letters
            // such as "g" above the lower edge.
            p.drawText(QPointF(box.left() + 20, bottom - fm.descent()), fm.elidedText(m_description, Qt::ElideRight, width));
            // Moves the edge up by the description's height and a gap of 2 px, which is where the
            // name then ends.
            bottom -= fm.height() + 2;
        }
        const QFont bold = appFont(17, 700);
        const QFontMetricsF fm(bold);
        p.setFont(bold);
        p.setPen(Qt::white);
        p.drawText(QPointF(box.left() + 20, bottom - fm.descent()), fm.elidedText(m_name, Qt::ElideRight, width));
    }

private:
    QString m_name;
    QString m_description;
};

// A box of the preview's size: 320 × 120 wide, else full width at 8:3.
class BannerBox final : public QWidget
{
public:
    // A wide box never changes size. A narrow one takes the width it is given and sets its own
    // height in resizeEvent.
    explicit BannerBox(bool wide)
        : m_wide(wide)
    {
        setObjectName(QStringLiteral("banner-preview-box"));
        if (wide)
            setFixedSize(320, 120);
        else
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Takes ownership of the face and deletes the previous one first, so the argument must be a
    // new widget, neither null nor the face already shown.
    void setFace(QWidget *face)
    {
        delete m_face;
        m_face = face;
        face->setParent(this);
        // The box has no layout, so the face must be sized by hand here and again on each resize.
        face->setGeometry(rect());
        // A child added to a parent that is already visible stays hidden until it is shown, which
        // is the case after each step.
        face->show();
    }
    bool hasHeightForWidth() const override { return !m_wide; }
    // Whole-number division rounds down: a width of 400 gives 150, and 333 gives 124.
    int heightForWidth(int width) const override { return m_wide ? 120 : width * 3 / 8; }
    QSize sizeHint() const override { return m_wide ? QSize(320, 120) : QSize(320, 120); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Setting the height causes another resize event. The comparison ends this, because the
        // height then matches the width and is not set again.
        if (!m_wide && height() != heightForWidth(width()))
            setFixedHeight(heightForWidth(width()));
        if (m_face)
            m_face->setGeometry(rect());
    }

private:
    bool m_wide;
    // Becomes null if the face is destroyed elsewhere, so neither setFace nor resizeEvent touches
    // a dead widget.
    QPointer<QWidget> m_face;
};

}  // namespace

// The tile has no parent yet; the caller must give it one or delete it. defaultBannerBox returns
// its box in the same way.
QWidget *bannerTile(const MarketingEvent &event)
{
    return new BannerTileFace(event);
}

QWidget *defaultBannerBox(const AppLocalizations &texts, int outsideHoursCount)
{
    auto *box = new QFrame;
    box->setObjectName(outsideHoursCount > 0 ? QStringLiteral("banner-preview-ngoai-gio")
                                             : QStringLiteral("banner-preview-trong"));
    // The selector names this one frame because QLabel is also a QFrame, and a plain QFrame rule
    // would draw the border around the text too. The object name must therefore be set before this
    // line.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: #F1F5F4; border: 1px solid #E4ECEA; border-radius: 14px; }")
                           .arg(box->objectName()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    QLabel *text = plainLabel(
        outsideHoursCount > 0
            ? bannerPick(texts,
                         "Có chương trình đang chạy nhưng đang ngoài khung giờ hiển thị — lúc này khách thấy banner mặc định.",
                         "A programme is running but is outside its display hours, so customers see the default banner "
                         "right now.")
            : bannerPick(texts, "Chưa có chương trình nào đang chạy — khách đang thấy banner mặc định.",
                         "No programme is running — customers see the default banner."),
        13, 400, palette::muted);
    text->setObjectName(QStringLiteral("banner-preview-default-text"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    layout->addWidget(text);
    return box;
}

// Vietnamese has one form for any count. English changes noun and verb: 1 gives "1 programme is"
// and 3 gives "3 programmes are".
QString outsideHoursWarning(const AppLocalizations &texts, int count)
{
    if (texts.isVietnamese())
        return QStringLiteral("Ngoài khung giờ lúc này: %1 chương trình — khách chưa thấy banner của chúng.").arg(count);
    const QString lead = count == 1 ? QStringLiteral("1 programme is") : QStringLiteral("%1 programmes are").arg(count);
    return lead + QStringLiteral(" outside display hours right now, so customers do not see those banners.");
}

// A caller that passes the same index to a new preview keeps the position of the old one; with a
// null index the preview starts its own at 0.
BannerRotationPreview::BannerRotationPreview(const AppLocalizations &texts, QList<MarketingEvent> banners, bool wide,
                                             int outsideHoursCount, std::shared_ptr<int> index, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_banners(std::move(banners))
    , m_wide(wide)
    , m_outside(outsideHoursCount)
    , m_index(index ? std::move(index) : std::make_shared<int>(0))
{
    setObjectName(QStringLiteral("banner-preview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *box = new BannerBox(wide);
    m_box = box;
    column->addWidget(box, 0, wide ? Qt::AlignLeft : Qt::Alignment());
    // Asks the member, as the parameter was moved from above. With fewer than two banners there
    // are no buttons and no counter.
    if (m_banners.size() >= 2) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // The button callbacks hold a guarded pointer, so a click that arrives after the preview
        // is destroyed does nothing.
        const QPointer<BannerRotationPreview> self(this);
        auto *previous = new MarketingIconButton(MarketingGlyph::left, bannerPick(texts, "Banner trước", "Previous banner"),
                                                 palette::ink, [self] {
                                                     if (self)
                                                         self->step(-1);
                                                 });
        previous->setObjectName(QStringLiteral("banner-preview-truoc"));
        m_counter = plainLabel(QString(), 13, 600, palette::ink);
        m_counter->setObjectName(QStringLiteral("banner-preview-dem"));
        auto *next = new MarketingIconButton(MarketingGlyph::right, bannerPick(texts, "Banner sau", "Next banner"),
                                             palette::ink, [self] {
                                                 if (self)
                                                     self->step(1);
                                             });
        next->setObjectName(QStringLiteral("banner-preview-sau"));
        row->addWidget(previous);
        row->addWidget(m_counter);
        row->addWidget(next);
        row->addStretch(1);
        column->addLayout(row);
    }
    // Comes last, because it needs the box and fills the counter, which was created empty.
    rebuild();
}

int BannerRotationPreview::shownIndex() const
{
    // Must come before the clamp, whose upper bound would be -1 here, below its lower bound; -1
    // tells rebuild to show the default box.
    if (m_banners.isEmpty())
        return -1;
    // The shared index may come from a longer list: a stored 4 with 3 banners shows index 2. The
    // stored value itself is not changed here.
    return std::clamp(*m_index, 0, int(m_banners.size()) - 1);
}

// Wraps around at both ends. With 3 banners, a step of -1 from 0 gives (0 - 1 + 3) % 3 = 2, and +1
// from 2 gives 6 % 3 = 0. Adding n first is needed because % keeps the sign of a negative number.
void BannerRotationPreview::step(int delta)
{
    const int n = int(m_banners.size());
    if (n < 2)
        return;
    *m_index = (shownIndex() + delta + n) % n;
    rebuild();
}

void BannerRotationPreview::rebuild()
{
    // The cast holds because the constructor stores a BannerBox in m_box.
    auto *box = static_cast<BannerBox *>(m_box);
    const int i = shownIndex();
    box->setFace(i < 0 ? defaultBannerBox(m_texts, m_outside) : bannerTile(m_banners.at(i)));
    // The counter counts from 1, so index 0 of 3 banners shows "1/3".
    if (m_counter)
        m_counter->setText(QStringLiteral("%1/%2").arg(i + 1).arg(m_banners.size()));
}

QWidget *bannerPreviewCard(const AppLocalizations &texts, const QList<MarketingEvent> &liveBanners,
                           int outsideHoursCount, int contentWidth, std::shared_ptr<int> index)
{
    const bool wide = contentWidth >= 600;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel *title = plainLabel(bannerPick(texts, "Banner khách nhìn thấy trên Zalo mini app",
                                          "Banner customers see in the Zalo mini app"),
                               15, 700, palette::ink);
    title->setWordWrap(true);
    column->addWidget(title);
    // Only this shared pointer is moved; a copy kept by the caller still refers to the same
    // position.
    auto *preview = new BannerRotationPreview(texts, liveBanners, wide, outsideHoursCount, std::move(index));
    QLabel *explanation = plainLabel(
        bannerPick(texts,
                   "Khách thấy banner của mọi chương trình đang chạy và đang trong khung giờ hiển thị, tự chuyển sau "
                   "mỗi 4 giây. Tắt chương trình sẽ ẩn banner của nó khỏi Zalo mini app.",
                   "Customers see the banners of every running programme that is inside its display hours, rotating "
                   "every 4 seconds. Turning a programme off hides its banner from the Zalo mini app."),
        13, 400, palette::muted);
    explanation->setObjectName(QStringLiteral("banner-preview-explanation"));
    explanation->setWordWrap(true);
    if (wide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(24);
        // The preview keeps its fixed width and the explanation, with stretch 1, takes the rest of
        // the row.
        row->addWidget(preview, 0, Qt::AlignVCenter);
        row->addWidget(explanation, 1, Qt::AlignVCenter);
        column->addLayout(row);
    } else {
        column->addWidget(preview);
        column->addWidget(explanation);
    }
    // Without live banners the default box already says that a programme is outside its display
    // hours, so the warning would repeat it.
    if (!liveBanners.isEmpty() && outsideHoursCount > 0) {
        QLabel *warning = plainLabel(outsideHoursWarning(texts, outsideHoursCount), 13, 600, QColor(0xB4, 0x53, 0x09));
        warning->setObjectName(QStringLiteral("banner-preview-ngoai-gio-dem"));
        warning->setWordWrap(true);
        column->addWidget(warning);
    }
    auto *card = new AppCard(body, wide ? QMargins(24, 20, 24, 20) : QMargins(16, 16, 16, 16));
    card->setObjectName(QStringLiteral("banner-preview-card"));
    return card;
}

}  // namespace quoven
