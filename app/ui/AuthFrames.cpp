/*
 * Builds the brand-coloured surroundings of the sign-in screens and places the caller's form
 * widgets inside them. AuthCardFrame stacks a header and a rounded card, while authTwoPaneFrame()
 * puts an AuthSidePanel next to a plain scrolling pane. Both brand widgets paint the gradient
 * themselves over their full area, and the scroll areas and pages above it are kept transparent so
 * it shows through. Layouts are chosen once, in the constructors; later changes are limited to the
 * keyboard margin, the footer text and the position of the side panel's toggle.
 */
#include "ui/AuthFrames.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/CornerGradient.h"
#include "ui/theme/PaintStrips.h"
#include "ui/theme/Palette.h"
#include "ui/Brand.h"
#include "ui/FieldFrame.h"
#include "ui/LanguageToggle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int kMaxWidth = 460;

// A light surface with its own corner radii.
class CardSurface final : public QWidget
{
public:
    // A radius of 0 gives square corners, as the compact sheet uses at its bottom edge.
    CardSurface(double topRadius, double bottomRadius)
        : m_top(topRadius)
        , m_bottom(bottomRadius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // As a QRectF, right() and bottom() are the true outer edges; on the integer QRect they
        // would fall one pixel short.
        const QRectF r = rect();
        QPainterPath path;
        path.moveTo(r.left(), r.top() + m_top);
        // The outline runs clockwise from the left edge. Each arc lies in a square of twice the
        // radius, so a radius of 28 uses a 56 px box, and the sweep of -90 degrees turns clockwise
        // in Qt's angles.
        path.arcTo(QRectF(r.left(), r.top(), 2 * m_top, 2 * m_top), 180, -90);
        path.lineTo(r.right() - m_top, r.top());
        path.arcTo(QRectF(r.right() - 2 * m_top, r.top(), 2 * m_top, 2 * m_top), 90, -90);
        path.lineTo(r.right(), r.bottom() - m_bottom);
        path.arcTo(QRectF(r.right() - 2 * m_bottom, r.bottom() - 2 * m_bottom, 2 * m_bottom, 2 * m_bottom), 0, -90);
        path.lineTo(r.left() + m_bottom, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * m_bottom, 2 * m_bottom, 2 * m_bottom), 270, -90);
        path.closeSubpath();
        painter.fillPath(path, palette::pageBackground);
    }

private:
    double m_top;
    double m_bottom;
};

// The brand gradient over a whole page.
void paintBrandBackground(QPainter &painter, const QRect &area)
{
    fillCornerGradient(painter, area, brandGradient(area));
}

QScrollArea *transparentScroll()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() switches on autoFillBackground for the page it receives. The page
    // inherits this transparent Window colour, so that fill does not cover the gradient or card
    // behind it.
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, Qt::transparent);
    scroll->setPalette(pal);
    return scroll;
}

QWidget *transparentPage()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    return page;
}

QWidget *capWidth(QWidget *widget)
{
    widget->setMaximumWidth(kMaxWidth);
    return widget;
}

// The widget as wide as the room allows up to 460 px, centred.
QHBoxLayout *centredCapped(QWidget *widget)
{
    capWidth(widget);
    // Expanding lets the widget grow past its size hint up to the cap; its vertical policy is kept
    // as it was.
    widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The widget's large stretch fills it to its cap first; the spacers share
    // what is left.
    row->addStretch(1);
    // In a 1000 px row the widget stops at 460 and each spacer gets 270. In a 340 px row the
    // spacers' share rounds to nothing and the widget takes it all, if its minimum width allows.
    row->addWidget(widget, 10000);
    row->addStretch(1);
    return row;
}

}  // namespace

AuthBrandHeader::AuthBrandHeader(const QString &subtitle, double wordmarkSize, QWidget *parent)
    : QWidget(parent)
    , m_subtitle(plainLabel(subtitle, 14, 500, QColor(255, 255, 255, 209)))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A frosted square: white at 12 % with corners of 20.
    struct Frosted final : QWidget
    {
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 31));
            // Translucent, with antialiased corners of several spans a line.
            paintInStrips(painter, rect(), 8, [&] { painter.drawRoundedRect(QRectF(rect()), 20, 20); });
        }
    };
    // The 56 px mark centred in 80 px leaves 12 px of frost on each side.
    auto *frosted = new Frosted;
    frosted->setFixedSize(80, 80);
    auto *inner = new QVBoxLayout(frosted);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(new BrandMark(56, true), 0, Qt::AlignCenter);
    column->addWidget(frosted, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(new BrandWordmark(wordmarkSize, true), 0, Qt::AlignHCenter);
    column->addSpacing(6);
    m_subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(m_subtitle, 0, Qt::AlignHCenter);
}

// The body and footer are optional and are taken over by the frame's layouts, so they end up as
// its descendants and are deleted with it. The toggle belongs to the header, which both
// arrangements share.
AuthCardFrame::AuthCardFrame(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_compact(settings.compact)
{
    // The gradient covers every pixel: the window's background under the
    // frame is not filled first (a whole-window fill in the first frame).
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A positive size from the caller wins; 0 or less picks the default of the arrangement.
    const double wordmark = settings.wordmarkSize > 0 ? settings.wordmarkSize : (m_compact ? 36 : 30);
    m_toggle = new LanguageToggle(container);

    auto *header = transparentPage();
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    headerColumn->addWidget(m_toggle, 0, Qt::AlignRight);
    headerColumn->addWidget(new AuthBrandHeader(settings.subtitle, wordmark));
    capWidth(header);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    if (m_compact) {
        auto *headerBox = new QVBoxLayout;
        headerBox->setContentsMargins(24, 4, 24, 24);
        headerBox->addLayout(centredCapped(header));
        outer->addLayout(headerBox);

        // The sheet is rounded at the top and square at the bottom, where it meets the edge of the
        // frame.
        m_card = new CardSurface(28, 0);
        auto *cardBox = new QVBoxLayout(m_card);
        cardBox->setContentsMargins(0, 0, 0, 0);
        // Here the scroll area sits inside the card, so the header stays in place while the form
        // scrolls.
        m_scroll = transparentScroll();
        cardBox->addWidget(m_scroll);
        m_content = transparentPage();
        auto *content = new QVBoxLayout(m_content);
        content->setContentsMargins(24, 28, 24, 20);
        content->setSpacing(0);
        if (settings.body)
            content->addWidget(settings.body);
        if (settings.footer) {
            // On a tall sheet the stretch pushes the footer to the bottom. When the content is
            // higher than the view, the stretch shrinks to nothing and the 24 px gap still
            // separates footer and body.
            content->addStretch(1);
            content->addSpacing(24);
            content->addWidget(settings.footer);
        } else {
            // Takes the spare height so the body stays at the top instead of being spread over the
            // sheet.
            content->addStretch(1);
        }
        m_scroll->setWidget(m_content);
        // The card is the stretching item, so it takes the height the header leaves.
        outer->addWidget(m_card, 1);
        return;
    }

    // In the wide arrangement the scroll area holds the whole page, so the header, card and footer
    // scroll together.
    m_scroll = transparentScroll();
    outer->addWidget(m_scroll);
    m_content = transparentPage();
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(24, 10, 24, 28);
    content->setSpacing(0);
    // Three children spread apart: a spacer, the header with the card, and
    // the footer; the extra height goes above and below the middle one.
    content->addSpacing(0);
    content->addStretch(1);
    auto *middle = transparentPage();
    auto *middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->setSpacing(0);
    middleColumn->addWidget(header);
    middleColumn->addSpacing(32);
    m_card = new CardSurface(28, 28);
    auto *cardBox = new QVBoxLayout(m_card);
    cardBox->setContentsMargins(24, 24, 24, 24);
    if (settings.body)
        cardBox->addWidget(settings.body);
    middleColumn->addWidget(m_card);
    // The header and card are capped as one block, which keeps their edges in line.
    content->addLayout(centredCapped(middle));
    content->addStretch(1);
    if (settings.footer) {
        content->addSpacing(32);
        content->addLayout(centredCapped(settings.footer));
    }
    m_scroll->setWidget(m_content);
}

void AuthCardFrame::setKeyboardInset(int inset)
{
    // The wide arrangement ignores the inset.
    if (!m_compact || !m_content)
        return;
    // The cast relies on the constructor having given m_content a QVBoxLayout.
    auto *content = static_cast<QVBoxLayout *>(m_content->layout());
    // Repeats the compact margins set in the constructor, so the two must be changed together. An
    // inset of 300 gives a bottom margin of 320; a negative one leaves it at 20.
    content->setContentsMargins(24, 28, 24, 20 + std::max(0, inset));
}

void AuthCardFrame::paintEvent(QPaintEvent *)
{
    // WA_OpaquePaintEvent promises Qt that every pixel is painted here, so the gradient has to
    // cover the whole rect; a gap would show leftover pixels.
    QPainter painter(this);
    paintBrandBackground(painter, rect());
}

// The toggle is a direct child outside the layout, so resizeEvent() has to place it. The lines are
// taken over by the scroll area's page.
AuthSidePanel::AuthSidePanel(ProviderContainer &container, QList<QWidget *> lines, QWidget *parent)
    : QWidget(parent)
    , m_lines(transparentScroll())
    , m_toggle(new LanguageToggle(container, this))
    , m_footer(plainLabel({}, 12, 400, QColor(255, 255, 255, 153)))
{
    // As the card frame: the gradient covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(56, 76, 48, 40);
    column->setSpacing(0);
    auto *brandRow = new QHBoxLayout;
    brandRow->setSpacing(0);
    brandRow->addWidget(new BrandMark(30, true), 0, Qt::AlignVCenter);
    brandRow->addSpacing(10);
    brandRow->addWidget(new BrandWordmark(26, true), 0, Qt::AlignVCenter);
    brandRow->addStretch(1);
    column->addLayout(brandRow);

    auto *linesPage = transparentPage();
    auto *linesColumn = new QVBoxLayout(linesPage);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(0);
    // Each line takes the column's whole width: an aligned line would get
    // its size hint's width but the height the column worked out for the
    // whole width, so a line that wraps narrower than that is cut.
    for (QWidget *line : lines)
        linesColumn->addWidget(line);
    // Keeps the lines together at the top when the area is higher than they need.
    linesColumn->addStretch(1);
    m_lines->setWidget(linesPage);
    column->addWidget(m_lines, 1);
    column->addWidget(m_footer);

    // The footer label is created empty and gets its text from this callback, which picks the
    // wording for the current language.
    watch(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        m_footer->setText(pickText(texts, QStringLiteral("Dành cho chủ quán và quản lý cửa hàng"),
                                   QStringLiteral("For store owners and managers")));
    });
    // The toggle was created before the other children and would lie under them where they
    // overlap; raising it keeps it visible and clickable.
    m_toggle->raise();
}

bool AuthSidePanel::linesScroll() const
{
    // Uses the height the layout has given the area, so the answer has meaning once the panel is
    // laid out: 519 gives true, 520 gives false.
    return m_lines->height() < 520;
}

void AuthSidePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBrandBackground(painter, rect());
}

void AuthSidePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Pins the toggle 16 px from the right edge and 12 px from the bottom. In a 500 by 800 panel a
    // toggle of 80 by 32 lands at x = 404, y = 756.
    const QSize hint = m_toggle->sizeHint();
    m_toggle->setGeometry(width() - hint.width() - 16, height() - hint.height() - 12, hint.width(), hint.height());
}

// The returned frame has no parent, so the caller has to give it one or delete it. The lines and
// the content become its descendants.
QWidget *authTwoPaneFrame(ProviderContainer &container, QList<QWidget *> lines, const QString &paneName,
                          const QMargins &paneMargins, QWidget *content)
{
    auto *frame = new QWidget;
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The two numbers are stretch factors: a frame 1000 px wide splits into 430 and 570, as long
    // as the minimum widths allow it.
    row->addWidget(new AuthSidePanel(container, std::move(lines)), 43);

    auto *pane = new QWidget;
    pane->setObjectName(paneName);
    pane->setAutoFillBackground(true);
    // The fill uses the Window colour, and children without a palette of their own inherit it, so
    // the scrolled content blends into the pane.
    QPalette pal = pane->palette();
    pal.setColor(QPalette::Window, palette::pageBackground);
    pane->setPalette(pal);
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(paneMargins);
    paneLayout->setSpacing(0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the pane, so with no horizontal bar it must be able to
    // shrink to that width or its right side is cut off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    paneLayout->addWidget(scroll, 1);
    row->addWidget(pane, 57);
    return frame;
}

}  // namespace quoven
