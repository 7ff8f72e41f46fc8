/*
 * Builds a searchable tick list as the body of a dialog and hands the ticked ids back to the
 * caller. The constructor creates one row per distinct id, and applyFilter later only shows or
 * hides those rows. m_ticked holds the selection and the rows mirror it, so filtering never
 * changes what is ticked. open() wraps the body in an AppDialog whose apply button closes the
 * route with the ids, and showMultiSelectDialog waits for that outcome and turns it back into a
 * set.
 */
#include "ui/select/MultiSelectDialog.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/AppDialog.h"
#include "ui/SearchField.h"
#include "ui/Buttons.h"
#include "ui/DialogListPlace.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/Folding.h"

#include <QAccessible>
#include <QCoro/QCoroSignal>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int listHeight = 320;
// What the list keeps in a short window: about four rows.
constexpr int listLeastHeight = 160;
constexpr double boxSide = 18;
// The constructor sets this object name and of() searches for it, so both must use the same
// constant.
const QString bodyName = QStringLiteral("multiSelectBody");

void paintTick(QPainter &painter, const QRectF &box)
{
    // A 12 px check mark centred in the box.
    const QRectF mark(box.center().x() - 6, box.center().y() - 6, 12, 12);
    // The points span x 2 to 10.5 and y 3 to 9.5 of the mark; with the 2 px round pen the ink
    // still stays within its 12 px.
    QPainterPath path;
    path.moveTo(mark.left() + 2, mark.top() + 6.5);
    path.lineTo(mark.left() + 5, mark.top() + 9.5);
    path.lineTo(mark.left() + 10.5, mark.top() + 3);
    QPen pen(palette::white, 2.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

}  // namespace

// ---- MultiSelectRow ---------------------------------------------------------

MultiSelectRow::MultiSelectRow(MultiSelectOption option, QWidget *parent)
    : PressScaleButton(parent)
    , m_option(std::move(option))
{
    setClickCursor(true);
    setSemanticLabel(m_option.name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MultiSelectRow::setTicked(bool ticked)
{
    if (m_ticked == ticked)
        return;
    m_ticked = ticked;
    update();
}

int MultiSelectRow::accessibleRole() const
{
    return QAccessible::CheckBox;
}

QSize MultiSelectRow::sizeHint() const
{
    // Measured at weight 600, the weight of a ticked name, and without regard to m_ticked, so a
    // tap never changes the row's height. The 20 is 10 px above and below: a line of 17 gives 18 +
    // 20 = 38, one of 21.3 gives 42.
    const double line = QFontMetricsF(appFont(14, 600)).height();
    return QSize(200, int(std::ceil(std::max(boxSide, line) + 20)));
}

void MultiSelectRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (states().testFlag(InteractionState::hovered)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette::hoverFill);
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }
    // With its 1.5 px stroke the box covers exactly boxSide: from 10.75 - 0.75 = 10 to 27.25 +
    // 0.75 = 28. The text then starts at 38.
    const QRectF box(10.75, height() / 2.0 - boxSide / 2 + 0.75, boxSide - 1.5, boxSide - 1.5);
    if (m_ticked) {
        painter.setPen(QPen(palette::brandTeal, 1.5));
        painter.setBrush(palette::brandTeal);
        painter.drawRoundedRect(box, 4, 4);
        paintTick(painter, box);
    } else {
        painter.setPen(QPen(palette::border, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 4, 4);
    }
    // A ticked name is heavier and so usually wider; the elision below must measure with this same
    // font, or the text could be cut off without an ellipsis.
    const QFont font = appFont(14, m_ticked ? 600 : 400);
    const double left = 10 + boxSide + 10;
    const QRectF textRect(left, 0, std::max(0.0, width() - left - 10), height());
    painter.setFont(font);
    painter.setPen(palette::ink);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(m_option.name, Qt::ElideRight, textRect.width()));
}

// ---- MultiSelectDialog ------------------------------------------------------

MultiSelectDialog::MultiSelectDialog(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_ticked(m_settings.selectedIds)
{
    setObjectName(bodyName);
    const AppLocalizations &texts = m_settings.texts;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // No padding and no delay: every change narrows the list at once.
    QPointer<MultiSelectDialog> self(this);
    SearchField::Settings search;
    search.placeholder = pickText(texts, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search..."));
    search.delay = std::chrono::milliseconds(0);
    // The guard makes a late callback from the search field do nothing once this body is gone.
    search.onChanged = [self](const QString &text) {
        if (self)
            self->setQuery(text);
    };
    m_search = new SearchField(std::move(search));
    column->addWidget(m_search);
    column->addSpacing(12);

    // As tall whatever the search leaves, down to a few rows in a short window.
    auto *area = new DialogListPlace(listHeight, listLeastHeight);
    auto *areaBox = new QVBoxLayout(area);
    areaBox->setContentsMargins(0, 0, 0, 0);
    areaBox->setSpacing(0);

    m_noData = new QLabel(pickText(texts, QStringLiteral("Không có dữ liệu"), QStringLiteral("No data")));
    m_noData->setTextFormat(Qt::PlainText);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setFont(appFont(14, 400));
    QPalette muted = m_noData->palette();
    muted.setColor(QPalette::WindowText, palette::muted);
    m_noData->setPalette(muted);
    areaBox->addWidget(m_noData);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (const MultiSelectOption &option : std::as_const(m_settings.options)) {
        // Appended before the check for repeats, so that m_foldedNames and m_orderedRows keep the
        // same indexes as m_settings.options. For the ids a, b, a there are three names and the
        // rows are a, b, null; applyFilter and shownOptions rely on this.
        m_foldedNames.append(foldVietnamese(option.name));
        if (m_rows.contains(option.id)) {
            // A repeated id would tick twice with one tap; the first wins.
            m_orderedRows.append(nullptr);
            continue;
        }
        auto *row = new MultiSelectRow(option, list);
        // A preselected id that no option carries gets no row; it stays in m_ticked and is
        // returned with the others.
        row->setTicked(m_ticked.contains(option.id));
        const QString id = option.id;
        row->setOnPressed([this, id] { toggle(id); });
        rows->addWidget(row);
        m_rows.insert(id, row);
        m_orderedRows.append(row);
    }
    // Takes up the spare height, so that a few remaining rows stay together at the top instead of
    // spreading out.
    rows->addStretch(1);
    m_scroll->setWidget(list);
    areaBox->addWidget(m_scroll);
    column->addWidget(area);

    // Run once with the empty query to settle whether the list or the label shows; with no options
    // at all it is the label.
    applyFilter();
}

void MultiSelectDialog::setQuery(const QString &text)
{
    // Folded the same way as the names, since the match is a plain substring test. Comparing after
    // folding also means that an added space at either end, or a change of case only, does not
    // filter again.
    const QString query = foldVietnamese(text.trimmed());
    if (query == m_query)
        return;
    m_query = query;
    applyFilter();
}

void MultiSelectDialog::toggle(const QString &id)
{
    if (m_ticked.contains(id))
        m_ticked.remove(id);
    else
        m_ticked.insert(id);
    // The row is set from the set rather than flipped by itself, so the two cannot drift apart. An
    // id without a row gives null here and is skipped.
    if (MultiSelectRow *row = m_rows.value(id))
        row->setTicked(m_ticked.contains(id));
}

// Works from the query and not from the widgets' visibility, so the answer also holds before the
// dialog is on screen. The condition must stay the same as the one in applyFilter; the null row
// leaves out repeated ids.
QList<MultiSelectOption> MultiSelectDialog::shownOptions() const
{
    QList<MultiSelectOption> shown;
    for (int i = 0; i < m_settings.options.size(); ++i) {
        if (m_orderedRows[i] && (m_query.isEmpty() || m_foldedNames[i].contains(m_query)))
            shown.append(m_settings.options[i]);
    }
    return shown;
}

bool MultiSelectDialog::showsNoData() const
{
    // isHidden() reads the label's own flag as applyFilter set it. isVisible() would also be false
    // while a parent is not yet shown.
    return !m_noData->isHidden();
}

void MultiSelectDialog::applyFilter()
{
    bool any = false;
    for (int i = 0; i < m_orderedRows.size(); ++i) {
        MultiSelectRow *row = m_orderedRows[i];
        if (!row)
            continue;
        const bool shown = m_query.isEmpty() || m_foldedNames[i].contains(m_query);
        row->setVisible(shown);
        any = any || shown;
    }
    // The label and the scroll area share one place in the layout, so exactly one of them is shown
    // at a time.
    m_noData->setVisible(!any);
    m_scroll->setVisible(any);
}

DialogRoute *MultiSelectDialog::open(QWidget *context, Settings settings)
{
    return openAppDialog(context, [settings](DialogRoute &route) -> QWidget * {
        const AppLocalizations texts = settings.texts;
        auto *body = new MultiSelectDialog(settings);
        // Both buttons hold QPointers, so a press that arrives after the route or the body was
        // destroyed does nothing.
        QPointer<DialogRoute> guard(&route);
        QPointer<MultiSelectDialog> chosen(body);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")), [guard] {
            if (guard)
                guard->dismiss();
        });
        cancel->setBodyHeight(40);
        cancel->setObjectName(QStringLiteral("multiSelectCancel"));
        auto *apply = new AccentButton(pickText(texts, QStringLiteral("Áp dụng"), QStringLiteral("Apply")),
                                       [guard, chosen] {
                                           if (!guard || !chosen)
                                               return;
                                           // The two iterators belong to the same set because
                                           // tickedIds() returns a reference; with a returned copy
                                           // they would not. A QSet has no order, so the list's
                                           // order means nothing.
                                           const QStringList ids(chosen->tickedIds().cbegin(),
                                                                 chosen->tickedIds().cend());
                                           // An empty selection still closes with a valid, empty
                                           // list, which is how the caller tells it from a
                                           // dismissal.
                                           guard->closeWith(QVariant(ids));
                                       });
        apply->setBodyHeight(40);
        apply->setObjectName(QStringLiteral("multiSelectApply"));
        return new AppDialog({.title = settings.title,
                              .content = body,
                              .actions = {cancel, apply},
                              .maxWidth = 480,
                              .maxHeight = std::nullopt,
                              .fit = AppDialogFit::fill});
    });
}

MultiSelectDialog *MultiSelectDialog::of(const DialogRoute *route)
{
    return route ? route->findChild<MultiSelectDialog *>(bodyName) : nullptr;
}

QCoro::Task<std::optional<QSet<QString>>> showMultiSelectDialog(QWidget *context, MultiSelectDialog::Settings settings)
{
    DialogRoute *route = MultiSelectDialog::open(context, std::move(settings));
    // The shared pointer keeps the outcome alive across the wait. The route itself is not touched
    // after this line, as it may be gone by the time the coroutine resumes.
    const std::shared_ptr<DialogOutcome> outcome = route->outcome();
    // The signal is awaited only if it is still to come: waiting for one that was already emitted
    // would never resume.
    if (!outcome->isSettled())
        co_await qCoro(outcome.get(), &DialogOutcome::settled);
    const QVariant value = outcome->value();
    // Anything but a QStringList counts as no answer. An empty list passes this test and becomes
    // an empty set, so the caller clears its selection instead of keeping it.
    if (!value.isValid() || value.typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    const QStringList ids = value.toStringList();
    co_return QSet<QString>(ids.cbegin(), ids.cend());
}

}  // namespace quoven
