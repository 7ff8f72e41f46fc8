/*
 * Builds the parts of a list of tiers or rules: section header, stale-data note, two-line label
 * and row card, with the question asked before a delete. A card creates its widgets once, in the
 * constructor; afterwards arrange() only moves them between two grid layouts as the window width
 * changes. The label's measuring and painting go through the same line-breaking function, so the
 * height it asks for fits the text it draws. Pressing Delete on a card only opens the dialog, and
 * the caller's delete task is started from the confirm button there.
 */
#include "payroll/ui/RuleRows.h"

#include "ui/Brand.h"
#include "ui/Buttons.h"
#include "ui/ChipTone.h"
#include "ui/AppDialog.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/Layout.h"
#include "ui/StatusChip.h"
#include "ui/WindowFollow.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Colour of the delete icon on a row; the confirm button in the dialog uses palette::errorText
// instead.
const QColor softDeleteRed{0xDD, 0x6B, 0x52};

}  // namespace

RuleSectionHeader::RuleSectionHeader(const QString &title, const QList<QWidget *> &actions, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(8);
    QLabel *label = plainLabel(title, 16, 600, palette::ink, this);
    label->setObjectName(QStringLiteral("ruleSectionTitle"));
    label->setWordWrap(true);
    // Stretch 1 gives the title the spare width and so pushes the actions, at stretch 0, to the
    // far end.
    row->addWidget(label, 1);
    // Adding an action to the layout also makes this header its parent, so the header deletes it
    // together with itself.
    for (QWidget *action : actions)
        row->addWidget(action, 0, Qt::AlignVCenter);
}

StaleListNote::StaleListNote(const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("staleListNote"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel *label = plainLabel(pickText(texts,
                                        QStringLiteral("Số liệu có thể đã cũ — lần làm mới gần nhất không thành công."),
                                        QStringLiteral("This may be out of date — the last refresh did not go through.")),
                               12, 500, QColor(0xB4, 0x53, 0x09), this);
    // Without wrapping, the sentence would force its full width on a narrow page.
    label->setWordWrap(true);
    row->addWidget(label);
}

TwoLineLabel::TwoLineLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colour(colour)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, since a narrower label can turn one line into two; the
    // policy tells the layouts so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Breaks the text for the given width into no more than two lines. A text that needs three lines
// gives its first line on the first pass; the second pass takes everything from there to the end,
// cuts it and stops. An empty text or a width of zero or less gives an empty list.
QStringList TwoLineLabel::linesFor(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(m_font);
    QTextLayout layout(m_text, m_font);
    layout.beginLayout();
    while (true) {
        // createLine() returns an invalid line once the text is used up, which ends the loop for a
        // text of one line.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Setting the width is what fills the line with text, so it has to come before
        // textLength() is read below.
        line.setLineWidth(width);
        // simplified() folds line breaks and runs of spaces in the rest into single spaces, so it
        // can be drawn as one line. A rest that fits the width comes back from elidedText() uncut.
        if (lines.size() == 1) {
            // The second line takes the rest, cut with an ellipsis.
            lines.append(metrics.elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        // trimmed() drops the space left at the point where the line was broken.
        lines.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QStringList TwoLineLabel::shownLines() const
{
    return linesFor(width());
}

int TwoLineLabel::heightForWidth(int width) const
{
    // Counts at least one line, so an empty text still keeps its row. With a line spacing of 16,
    // zero or one line gives 16 and two lines give 32.
    return int(std::max<qsizetype>(1, linesFor(width).size())) * QFontMetrics(m_font).lineSpacing();
}

QSize TwoLineLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // The width asked for stops at 320, and the height is the one needed at 320. A text 120 px
    // wide asks for 120 and one line; one of 500 px, with spaces to break at, asks for 320 and two
    // lines.
    return {std::min(metrics.horizontalAdvance(m_text), 320), heightForWidth(320)};
}

QSize TwoLineLabel::minimumSizeHint() const
{
    // The small minimum lets a narrow card squeeze the label, which then breaks and cuts its text
    // instead of widening the card.
    return {40, QFontMetrics(m_font).lineSpacing()};
}

void TwoLineLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colour);
    // The same step as in heightForWidth(), so the last line ends where the reserved height does.
    const int spacing = QFontMetrics(m_font).lineSpacing();
    int y = 0;
    for (const QString &line : shownLines()) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += spacing;
    }
}

RuleRowCard::RuleRowCard(Settings settings, const AppLocalizations &texts, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_texts(texts)
{
    setObjectName(QStringLiteral("ruleRow"));
    // Read from m_settings here and below: the parameter `settings` has already been moved from.
    setProperty("ruleTitle", m_settings.title);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(16, 12, 12, 12);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);

    m_heading = new QWidget(this);
    auto *heading = new QVBoxLayout(m_heading);
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto *title = new ElidedLabel(m_settings.title, appFont(15, 600), palette::ink, m_heading);
    title->setObjectName(QStringLiteral("ruleRowTitle"));
    // The chips follow the title; a long title gives way to them and is cut.
    titleRow->addWidget(title, 0);
    if (m_settings.system) {
        auto *chip = new StatusChip(pickText(texts, QStringLiteral("Hệ thống"), QStringLiteral("System")),
                                    ChipTone::primary, std::nullopt, true, m_heading);
        chip->setObjectName(QStringLiteral("ruleRowSystem"));
        titleRow->addWidget(chip, 0, Qt::AlignVCenter);
    }
    if (!m_settings.active) {
        auto *chip = new StatusChip(pickText(texts, QStringLiteral("Tạm ngưng"), QStringLiteral("Paused")),
                                    ChipTone::neutral, std::nullopt, true, m_heading);
        chip->setObjectName(QStringLiteral("ruleRowPaused"));
        titleRow->addWidget(chip, 0, Qt::AlignVCenter);
    }
    // The stretch takes what the title and chips leave over, which keeps them together at the
    // left.
    titleRow->addStretch(1);
    heading->addLayout(titleRow);
    auto *subtitle = new TwoLineLabel(m_settings.subtitle, appFont(13, 400), palette::muted, m_heading);
    subtitle->setObjectName(QStringLiteral("ruleRowSubtitle"));
    heading->addWidget(subtitle);

    m_amount = plainLabel(m_settings.amountText, 15, 600, m_settings.amountColour, this);
    m_amount->setObjectName(QStringLiteral("ruleRowAmount"));

    // Icon buttons with their label as tooltip, as on every other row of the
    // staff pages (leave types, templates, components, roster days).
    m_edit = new IconTextButton(QStringLiteral("edit"), pickText(texts, QStringLiteral("Sửa"), QStringLiteral("Edit")),
                                m_settings.onEdit, 18, 40, this);
    m_edit->setObjectName(QStringLiteral("ruleRowEdit"));

    if (m_settings.onDelete) {
        QPointer<RuleRowCard> self(this);
        // The press handler outlives this constructor and `texts` is only a reference, so the
        // handler holds its own copies and a guarded pointer to the card.
        const AppLocalizations t = texts;
        const QString rowTitle = m_settings.title;
        const std::function<QCoro::Task<>()> onDelete = m_settings.onDelete;
        auto *remove = new IconTextButton(QStringLiteral("delete_forever"),
                                          pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete")),
                                          [self, t, rowTitle, onDelete] {
                                              if (self)
                                                  confirmDeleteRuleRow(self, t, rowTitle, onDelete);
                                          }, 18, 40, this);
        remove->setColour(softDeleteRed);
        remove->setObjectName(QStringLiteral("ruleRowDelete"));
        // Both branches set m_delete, so arrange() can place it without asking which kind of row
        // this is.
        m_delete = remove;
    } else {
        // The room of the delete icon alone stays, empty, so the amounts of
        // system rows line up with the others.
        auto *room = new QWidget(this);
        room->setObjectName(QStringLiteral("ruleRowDeleteRoom"));
        // Built only to be measured, with the same icon and the same 18 and 40 as the real button;
        // it has no parent and is destroyed at the end of this block.
        const IconTextButton measure(QStringLiteral("delete_forever"), QString(), {}, 18, 40);
        room->setFixedSize(measure.sizeHint());
        m_delete = room;
    }
    // The callback repeats arrange() later; the direct call after it does the first placing, as
    // the grid is still empty here.
    new WindowFollow(this, [this] { arrange(); });
    arrange();
}

void RuleRowCard::arrange()
{
    // Judged by screenWidthOf(), not by the card's own width: 600 gives one line, 599 gives two
    // rows.
    const bool oneLine = screenWidthOf(this) >= 600;
    // m_oneLine starts as false, so without m_arranged the first call in a narrow window would
    // look like no change and leave the grid empty.
    if (m_arranged && oneLine == m_oneLine)
        return;
    m_arranged = true;
    m_oneLine = oneLine;
    // removeWidget() only frees the grid cells; the widgets stay children of the card. On the
    // first call there is nothing to remove.
    for (QWidget *w : {m_heading, static_cast<QWidget *>(m_amount), static_cast<QWidget *>(m_edit), m_delete})
        m_grid->removeWidget(w);
    // A column's stretch stays in the grid after its widgets leave, so it is cleared for the four
    // columns the two layouts use between them.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, 0);
    if (oneLine) {
        m_grid->addWidget(m_heading, 0, 0);
        m_grid->addWidget(m_amount, 0, 1, Qt::AlignVCenter);
        m_grid->addWidget(m_edit, 0, 2, Qt::AlignVCenter);
        m_grid->addWidget(m_delete, 0, 3, Qt::AlignVCenter);
        m_grid->setColumnStretch(0, 1);
    } else {
        // The heading spans all three columns. Below it, the stretch of column 0 goes to the
        // amount and pushes both buttons to the right edge.
        m_grid->addWidget(m_heading, 0, 0, 1, 3);
        m_grid->addWidget(m_amount, 1, 0, Qt::AlignVCenter);
        m_grid->addWidget(m_edit, 1, 1, Qt::AlignVCenter);
        m_grid->addWidget(m_delete, 1, 2, Qt::AlignVCenter);
        m_grid->setColumnStretch(0, 1);
    }
}

void RuleRowCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette::border, 1.5));
    painter.setBrush(palette::white);
    // The inset is half the 1.5 px pen, so the stroke is not clipped: on a card 100 px wide its
    // path runs from 0.75 to 99.25 and the stroke covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}

void confirmDeleteRuleRow(QWidget *context, const AppLocalizations &texts, const QString &title,
                          std::function<QCoro::Task<>()> onDelete)
{
    // The builder captures copies, so the dialog's handlers do not depend on the caller's
    // references.
    openAppDialog(context, [texts, title, onDelete](DialogRoute &route) -> QWidget * {
        QPointer<DialogRoute> r(&route);
        QLabel *body = plainLabel(title, 14, 500, palette::ink);
        body->setObjectName(QStringLiteral("ruleDeleteTitle"));
        body->setWordWrap(true);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           dismissRouteAction(r));
        cancel->setObjectName(QStringLiteral("ruleDeleteCancel"));
        auto *confirm = new AccentButton(pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete")));
        confirm->setObjectName(QStringLiteral("ruleDeleteConfirm"));
        confirm->setColour(palette::errorText);
        QPointer<AccentButton> button(confirm);
        // Set after construction because the handler needs a pointer to the button itself, which
        // runDialogAction() is given along with the task.
        confirm->setOnPressed([button, texts, onDelete] {
            if (!button)
                return;
            runDialogAction(button, texts, onDelete);
        });
        AppDialog::Settings settings;
        settings.title = pickText(texts, QStringLiteral("Xoá"), QStringLiteral("Delete"));
        settings.content = body;
        settings.actions = {cancel, confirm};
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("ruleDeleteDialog"));
        return dialog;
    });
}

}  // namespace quoven
