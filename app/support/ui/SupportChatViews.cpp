/*
 * Builds and paints the widgets around a support conversation: message pictures, the header card,
 * the banners of closed and past sessions, and the composer. Header and banners are filled once,
 * in their constructors. The composer keeps changing: new inputs, typing and setText() all end in
 * refresh(), which derives the height, the error line, the buttons and the thumbnail from the text
 * box and m_inputs. User actions leave through std::function callbacks, so sending and uploading
 * are the owner's work. A picture loads by itself, in a coroutine that may outlast the widget.
 */
#include "support/ui/SupportChatViews.h"
#include "support/ui/SupportChatColours.h"

#include "support/SupportChatFormat.h"
#include "support/ui/SupportMessageList.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/IconTextButton.h"
#include "ui/NamedIcons.h"
#include "ui/ProgressRing.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cmath>

namespace quoven {

namespace {

using supportchat::amberFill;
using supportchat::amberBorder;
const QColor greenDot{0x22, 0xC5, 0x5E};

// The text format is fixed to plain because QLabel otherwise guesses, and a staff name holding
// angle brackets could be read as rich text. The colour goes through the palette role that QLabel
// draws its text with, so no label needs a style sheet of its own.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The widget is square, so the ellipse over its whole rectangle comes out as a circle.
class TealBadge final : public QWidget
{
public:
    explicit TealBadge(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::brandTeal);
        painter.drawEllipse(rect());
        // The pen was off so that the circle got no outline; drawText() paints with the pen, so it
        // has to be set again before the letter.
        painter.setPen(palette::white);
        painter.setFont(appFont(18, 700));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Q"));
    }
};

// Painted from constants alone: the dot holds no state and looks the same for as long as the
// header lives.
class Dot final : public QWidget
{
public:
    explicit Dot(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(greenDot);
        painter.drawEllipse(rect());
    }
};

// Keeps its own copies of the icon's name and colour, since each repaint draws the icon afresh to
// fill the fixed square.
class IconMark final : public QWidget
{
public:
    IconMark(QString name, int size, QColor colour, QWidget *parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_colour(colour)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintNamedIcon(painter, m_name, QRectF(rect()), m_colour);
    }

private:
    QString m_name;
    QColor m_colour;
};

}  // namespace

SupportPicture::SupportPicture(const QString &url, QSize size, double radius, QColor brokenColour, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_brokenColour(brokenColour)
{
    setObjectName(QStringLiteral("support-picture"));
    setFixedSize(size);
    // The returned task is dropped on purpose of nothing waiting for it: the coroutine runs on by
    // itself, and until it ends paintEvent() shows the tinted box without the broken sign.
    fetch(url);
}

// Takes the address by value so that the coroutine keeps its own copy; a reference could point at
// a string that is gone by the time the work resumes.
QCoro::Task<> SupportPicture::fetch(QString url)
{
    // The widget can be deleted while the picture loads, for example when the composer drops its
    // thumbnail. The guarded pointer turns null then, and after the co_await no member may be
    // touched before it is checked.
    QPointer<SupportPicture> self(this);
    const std::optional<QImage> image = co_await loadSupportPicture(url);
    if (!self)
        co_return;
    // No image means broken; m_image then stays null, which sends paintEvent() to the placeholder
    // branch.
    m_broken = !image;
    m_image = image.value_or(QImage());
    update();
}

void SupportPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip is set before anything is drawn, so the picture and the placeholder get the same
    // rounded corners.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    if (!m_image.isNull()) {
        // Cropped to fill.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // Centres the scaled picture, so the overflow is cut equally on both sides. A 200x100
        // picture in a 56x56 box scales to 112x56 and starts at x = (56 - 112) / 2 = -28, losing
        // 28 px at the left and 28 at the right.
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        painter.drawImage(target, m_image);
        return;
    }
    // Reached both while loading and after a failure; the faint tint is common to the two, and
    // only a failure adds the sign.
    painter.fillRect(rect(), palette::withOpacity(m_brokenColour, 0.12));
    if (m_broken) {
        // The sign takes 40% of the shorter side: in a 56x56 box it is 22.4 px wide and starts
        // 16.8 px from each edge.
        const double side = std::min(width(), height()) * 0.4;
        paintNamedIcon(painter, QStringLiteral("broken_image"),
                       QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_brokenColour);
    }
}

SupportChatHeader::SupportChatHeader(const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("support-chat-header"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    // Aligned to the top so that the badge stays level with the title when the text column is
    // taller than it.
    row->addWidget(new TealBadge(this), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(plainLabel(pickText(texts, QStringLiteral("Hỗ trợ Quoven"), QStringLiteral("Quoven Support")),
                                   appFont(15, 700), palette::ink, this));
    titleRow->addWidget(new Dot(this), 0, Qt::AlignVCenter);
    titleRow->addWidget(plainLabel(pickText(texts, QStringLiteral("Trực tuyến"), QStringLiteral("Online")),
                                   appFont(12, 600), palette::success, this));
    // Takes up the spare width, which keeps the title, the dot and the status word together at the
    // left.
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addWidget(plainLabel(pickText(texts, QStringLiteral("Thường trả lời trong 15 phút · 08:00–22:00"),
                                          QStringLiteral("Usually replies in 15 min · 08:00–22:00")),
                                 appFont(12), palette::muted, this));
    row->addLayout(column, 1);
}

// Static, so the sentence can be had without building a banner. The wording depends on whether the
// session names who closed it. Both languages are formatted before pickText() chooses one, so a
// change to the markers has to be made in each string.
QString SupportResolvedBanner::textFor(const SupportSession &session, const AppLocalizations &texts)
{
    const int days = supportHistoryDaysLeft(session);
    const int n = session.seq;
    if (!session.resolvedByName.isEmpty()) {
        // Each arg() fills the lowest marker still open, so the calls must keep the order name,
        // session number, days. With the name "Staff", seq 3 and 5 days left, the English text
        // begins "Staff closed support session #3" and says "in 5 days".
        return pickText(texts,
                        QStringLiteral("%1 đã kết thúc phiên hỗ trợ #%2. Lịch sử phiên này sẽ bị xoá hẳn sau %3 ngày "
                                       "nữa. Nhắn thêm một tin sẽ mở một phiên hỗ trợ MỚI.")
                            .arg(session.resolvedByName)
                            .arg(n)
                            .arg(days),
                        QStringLiteral("%1 closed support session #%2. This session’s history will be permanently "
                                       "deleted in %3 days. Sending a message opens a NEW support session.")
                            .arg(session.resolvedByName)
                            .arg(n)
                            .arg(days));
    }
    // Without a name the markers move down by one: %1 is now the session number and %2 the days.
    return pickText(texts,
                    QStringLiteral("Đội hỗ trợ đã kết thúc phiên #%1. Lịch sử phiên này sẽ bị xoá hẳn sau %2 ngày nữa. "
                                   "Nhắn thêm một tin sẽ mở một phiên hỗ trợ MỚI.")
                        .arg(n)
                        .arg(days),
                    QStringLiteral("Support closed session #%1. This session’s history will be permanently deleted in "
                                   "%2 days. Sending a message opens a NEW support session.")
                        .arg(n)
                        .arg(days));
}

SupportResolvedBanner::SupportResolvedBanner(const SupportSession &session, const AppLocalizations &texts,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("support-resolved-banner"));
    // A QWidget subclass does not paint a style sheet's background or border by itself; this
    // attribute makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the icon and the label inside do not get a border
    // too. It must stay equal to the object name set above.
    setStyleSheet(QStringLiteral("QWidget#support-resolved-banner { background: %1; border: 1px solid %2;"
                                 " border-radius: 12px; }")
                      .arg(amberFill.name(), amberBorder.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconMark(QStringLiteral("warning"), 18, QColor(0xB4, 0x6A, 0x00), this), 0, Qt::AlignTop);
    m_label = plainLabel(textFor(session, texts), appFont(13), palette::ink, this);
    // Wrapping lets the label grow taller as the banner gets narrower, hence the height cap that
    // follows: with a line spacing of 17 px it is 17 * 4 + 2 = 70 px.
    m_label->setWordWrap(true);
    // At most four lines show; the rest is cut.
    m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * 4 + 2);
    row->addWidget(m_label, 1);
}

// The common body of the two banners made below, which differ in their words, their callback and
// their object name. The callback is moved on into the button, and the banner keeps no copy.
SupportBottomBanner::SupportBottomBanner(const QString &text, const QString &action, std::function<void()> onAction,
                                         QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(palette::border.name()));
    column->addWidget(rule);
    QLabel *label = plainLabel(text, appFont(13), palette::muted, this);
    label->setObjectName(QStringLiteral("support-banner-text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    auto *button = new IconLabelAction(action, AppIcon::person, std::move(onAction), this);
    button->setObjectName(QStringLiteral("support-banner-action"));
    column->addWidget(button, 0, Qt::AlignHCenter);
}

// The caller owns the result through `parent`; with no parent it must put the banner into a layout
// or delete it. Pressing the button only runs `onStartNew`, and the banner neither hides nor
// removes itself.
QWidget *makeSupportClosedBanner(const AppLocalizations &texts, std::function<void()> onStartNew, QWidget *parent)
{
    auto *banner = new SupportBottomBanner(
        pickText(texts,
                 QStringLiteral("Phiên hỗ trợ này đã kết thúc nên không nhắn thêm được. Nếu vẫn cần hỗ trợ, hãy mở "
                                "một phiên mới."),
                 QStringLiteral("This support session is closed, so you cannot send more messages. If you still "
                                "need help, start a new session.")),
        pickText(texts, QStringLiteral("Mở phiên hỗ trợ mới"), QStringLiteral("Start a new support session")),
        std::move(onStartNew), parent);
    // The shared class sets no name for itself, and the text and button inside are named alike in
    // both banners, so this name is what tells them apart.
    banner->setObjectName(QStringLiteral("support-closed-banner"));
    return banner;
}

// Ownership and callback work as for the closed banner; here the action leads back to the current
// session instead of opening another.
QWidget *makeSupportViewingOldBanner(const AppLocalizations &texts, std::function<void()> onBack, QWidget *parent)
{
    auto *banner = new SupportBottomBanner(
        pickText(texts, QStringLiteral("Bạn đang xem lại một phiên hỗ trợ đã kết thúc."),
                 QStringLiteral("You are viewing a closed support session.")),
        pickText(texts, QStringLiteral("Quay lại phiên hiện tại"), QStringLiteral("Back to current session")),
        std::move(onBack), parent);
    banner->setObjectName(QStringLiteral("support-viewing-old-banner"));
    return banner;
}

SupportComposer::SupportComposer(ProviderContainer &container, bool narrow, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("support-composer"));
    // Set before the first refresh(), since fitTextHeight() reads the line limit from it.
    m_inputs.narrow = narrow;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(palette::border.name()));
    column->addWidget(rule);

    m_thumbRow = new QWidget(this);
    m_thumbRow->setObjectName(QStringLiteral("support-pending-image"));
    auto *thumbLayout = new QHBoxLayout(m_thumbRow);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    thumbLayout->setSpacing(8);
    // Each callback may be left empty, so it is tested before the call; calling an empty
    // std::function throws.
    m_remove = new IconTextButton(KitGlyph::cross, pickText(m_texts, QStringLiteral("Bỏ ảnh"), QStringLiteral("Remove image")),
                                  [this] {
                                      if (m_callbacks.removeImage)
                                          m_callbacks.removeImage();
                                  },
                                  16, std::nullopt, m_thumbRow);
    m_remove->setObjectName(QStringLiteral("support-remove-image"));
    // The thumbnail is later inserted at index 0, in front of this stretch, so the picture sits at
    // the left and the remove button at the right.
    thumbLayout->addStretch(1);
    thumbLayout->addWidget(m_remove);
    m_thumbRow->hide();
    column->addWidget(m_thumbRow);

    // The ring and the attach button share the box's trailing slot, and refresh() shows exactly
    // one of them, depending on whether an upload runs.
    auto *trailing = new QWidget;
    auto *trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    m_attach = new IconTextButton(KitGlyph::add, pickText(m_texts, QStringLiteral("Đính kèm ảnh"), QStringLiteral("Attach image")),
                                  [this] {
                                      if (m_callbacks.attach)
                                          m_callbacks.attach();
                                  },
                                  18, std::nullopt, trailing);
    m_attach->setObjectName(QStringLiteral("support-attach"));
    m_ring = new ProgressRing(18, 2, palette::brandTeal, 1400, trailing);
    m_ring->setObjectName(QStringLiteral("support-upload-ring"));
    m_ring->setToolTip(pickText(m_texts, QStringLiteral("Đang tải ảnh…"), QStringLiteral("Uploading…")));
    m_ring->hide();
    trailingRow->addWidget(m_ring);
    trailingRow->addWidget(m_attach);

    AppTextField::Settings settings;
    settings.placeholder = pickText(m_texts, QStringLiteral("Nhập nội dung cần hỗ trợ…"), QStringLiteral("What do you need help with?"));
    // The same 4 and 6 lines are used by fitTextHeight(); change both together, or the field and
    // its measured height will disagree.
    settings.maxLines = narrow ? 4 : 6;
    settings.minLines = 1;
    settings.trailing = trailing;
    settings.container = &container;
    settings.key = QStringLiteral("support-text");
    settings.onChanged = [this](const QString &text) {
        // The box reports its first text while it is still being made.
        if (!m_field)
            return;
        // Refreshes before telling the owner, so the height, the error line and the send button
        // already match the new text when textChanged runs.
        refresh();
        if (m_callbacks.textChanged)
            m_callbacks.textChanged(text);
    };
    // The filter goes on the inner editor, where the key presses arrive, so that eventFilter()
    // sees Enter before the editor turns it into a new line.
    m_field = new AppTextField(settings, this);
    if (QPlainTextEdit *edit = m_field->plainTextEdit())
        edit->installEventFilter(this);

    // Tests canSend() again at the click, so the button follows the same rule as Enter and does
    // not rely on its enabled state being current.
    m_send = new PrimaryButton(QString(), [this] {
        if (canSend() && m_callbacks.send)
            m_callbacks.send();
    }, 20, false, this);
    m_send->setObjectName(QStringLiteral("support-send"));
    // A button with an icon alone: its name says what it does to a screen
    // reader, and its tooltip to the pointer (refresh keeps the tooltip).
    m_send->setIcon(AppIcon::send);
    m_send->setIconSize(18);
    m_send->setSemanticLabel(pickText(m_texts, QStringLiteral("Gửi"), QStringLiteral("Send")));
    m_send->setFixedSize(40, 44);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_field, 1);
    // Aligned to the bottom, so the button stays beside the last line while the text box grows
    // upwards.
    row->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(row);
    // Must come last: refresh() uses the field, both trailing controls, the send button and the
    // thumbnail row without checking that they exist.
    refresh();
}

bool SupportComposer::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QKeyEvent below is valid only for key events.
    if (event->type() == QEvent::KeyPress && watched == m_field->plainTextEdit()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift+Enter is a new line; an input method composing a word keeps
        // its Enter.
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            // Auto-repeat is left out so that holding Enter down sends once. Shift is the one
            // modifier looked at, so Ctrl+Enter sends as well.
            if (!key->isAutoRepeat() && canSend() && m_callbacks.send)
                m_callbacks.send();
            // Swallows Enter even when nothing was sent, so an empty box or a running upload does
            // not leave a stray new line in the text.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces all inputs except `narrow`, which belongs to the text box as it was built. A composer
// made narrow keeps its 4 lines even when it is handed inputs with `narrow` false.
void SupportComposer::setInputs(const Inputs &inputs)
{
    const bool narrow = m_inputs.narrow;
    m_inputs = inputs;
    m_inputs.narrow = narrow;
    refresh();
}

QString SupportComposer::text() const
{
    return m_field->text();
}

void SupportComposer::setText(const QString &text)
{
    m_field->setText(text);
    // Called here directly, so the controls are right without relying on the field to report a
    // text set from code.
    refresh();
}

// The single rule for sending, asked by the button, by Enter and by refresh(), so the three cannot
// disagree. It weighs the text, the pending picture and the two running states together.
bool SupportComposer::canSend() const
{
    return supportComposerCanSend(m_field->text(), m_inputs.pendingImageUrl, m_inputs.sending, m_inputs.uploading);
}

void SupportComposer::fitTextHeight()
{
    // From one line up to the limit, following the text as it wraps.
    QPlainTextEdit *edit = m_field->plainTextEdit();
    // Without a plain text editor inside the field there is nothing to measure.
    if (!edit)
        return;
    const int limit = m_inputs.narrow ? 4 : 6;
    // For a QPlainTextEdit the document's height is counted in lines, wrapped ones included, and
    // not in pixels. That is why it can be compared with the line limit directly.
    const int wanted = int(std::ceil(edit->document()->documentLayout()->documentSize().height()));
    const int lines = std::clamp(wanted, 1, limit);
    // Scrolling only once the text is taller than the limit.
    edit->setVerticalScrollBarPolicy(wanted > limit ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int line = edit->fontMetrics().lineSpacing();
    // The document margin and the frame each count twice, for top and bottom. With a line of 18
    // px, a margin of 4 and a frame of 1 this is 10, so nine lines of text at a limit of six give
    // 18 * 6 + 10 + 4 = 122 px.
    const int frame = int(edit->document()->documentMargin() * 2) + edit->frameWidth() * 2;
    edit->setFixedHeight(line * lines + frame + 4);
}

// Brings every control in line with the text and m_inputs. It can be called at any time after
// construction, and calling it twice with nothing changed has no further effect.
void SupportComposer::refresh()
{
    fitTextHeight();
    m_field->setErrorText(supportComposerLengthError(m_field->text(), m_texts));
    m_attach->setVisible(!m_inputs.uploading);
    m_ring->setVisible(m_inputs.uploading);
    m_send->setEnabled(canSend());
    m_send->setToolTip(m_inputs.sending ? pickText(m_texts, QStringLiteral("Đang gửi…"), QStringLiteral("Sending…"))
                                        : pickText(m_texts, QStringLiteral("Gửi"), QStringLiteral("Send")));
    // The picture is rebuilt only when its address changes. refresh() runs on each change of the
    // text, and without this test typing would fetch the picture again and make it flicker.
    if (m_inputs.pendingImageUrl != m_shownThumbUrl) {
        m_shownThumbUrl = m_inputs.pendingImageUrl;
        // Deleting the widget also takes it out of the row's layout, and a fetch still under way
        // finds its guarded pointer null. Deleting null, when no picture was shown, does nothing.
        delete m_thumb;
        m_thumb = nullptr;
        if (!m_shownThumbUrl.isEmpty()) {
            m_thumb = new SupportPicture(m_shownThumbUrl, QSize(56, 56), 6, palette::muted, m_thumbRow);
            // The cast holds because the constructor gave this row a QHBoxLayout; the plain
            // QLayout has no insertWidget().
            static_cast<QHBoxLayout *>(m_thumbRow->layout())->insertWidget(0, m_thumb);
        }
    }
    m_thumbRow->setVisible(!m_inputs.pendingImageUrl.isEmpty());
}

}  // namespace quoven
