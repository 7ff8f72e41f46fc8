/*
 * Lets the user pick one item from a list by typing part of its label. m_selected alone holds the
 * choice; the text box shows its label or, while focused, may hold a query, and typed text never
 * becomes a value by itself. Entering the box or typing calls refill(), which rebuilds m_model for
 * the completer to pop up. Picking a row runs choose(), which stores the value, tells the owner
 * and puts the label back. eventFilter() watches the edit and the popup to empty the box on entry
 * and restore the label afterwards.
 */
#include "ui/TypeAheadSelect.h"

#include "ui/theme/Palette.h"
#include "ui/FieldBox.h"
#include "ui/FieldFrame.h"
#include "ui/InputFormatters.h"
#include "ui/Folding.h"
#include "ui/Icons.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace quoven {

namespace {
// Model role under which refill() stores an item's value, so a picked row leads back to the value
// even when two labels are equal.
constexpr int kValueRole = Qt::UserRole + 1;
constexpr int kSuggestionsMaxHeight = 380;
}  // namespace

SelectFieldFrame::SelectFieldFrame(QWidget *child, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(plainLabel(label, 12, 600, palette::muted, this))  // kept, hidden, when there is no label
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!label.isEmpty()) {
        column->addWidget(m_label);
        column->addSpacing(6);
    } else {
        m_label->hide();
    }
    column->addWidget(child);
}

// m_selected is read from m_settings, since the parameter is moved from; m_settings therefore has
// to be declared before m_selected in the class.
TypeAheadSelect::TypeAheadSelect(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_selected(m_settings.selected)
    , m_edit(new QLineEdit)
    , m_completer(new QCompleter(this))
    , m_model(new QStandardItemModel(this))
    , m_box(new FieldBox)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    styleBareTextBox(m_edit, false);
    installOneLineFormatters(m_edit);
    m_edit->setText(selectedLabel());

    m_box->setInnerPadding(QMarginsF(0, 11.5, 0, 11.5));
    auto *search = new QLabel;
    search->setPixmap(appIconPixmap(AppIcon::search, 17, palette::muted, 2.0));
    search->setContentsMargins(10, 0, 2, 0);
    search->setFixedWidth(29);
    auto *arrow = new QLabel;
    arrow->setPixmap(appIconPixmap(AppIcon::chevronDown, 18, palette::muted, 2.0));
    arrow->setContentsMargins(0, 0, 6, 0);
    arrow->setFixedWidth(24);
    m_box->row()->addWidget(search);
    m_box->row()->addSpacing(4);
    m_box->row()->addWidget(m_edit, 1);
    m_box->row()->addWidget(arrow);
    m_box->setFocusSource(m_edit);
    // The halo's spread is added above and below, which leaves 44 px for the box itself.
    m_box->setFixedHeight(44 + 2 * int(fieldHaloSpread));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SelectFieldFrame(m_box, m_settings.label));

    // The list is filtered here (folded labels); the completer only shows it.
    m_completer->setModel(m_model);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(10);
    // setWidget() is used, not QLineEdit::setCompleter(), so the edit neither opens the list nor
    // writes a picked label by itself; this class does both.
    m_completer->setWidget(m_edit);
    m_completer->popup()->setMaximumHeight(kSuggestionsMaxHeight);
    m_completer->popup()->setFont(fieldTextStyle().font());
    m_completer->popup()->setTextElideMode(Qt::ElideRight);
    m_completer->popup()->installEventFilter(this);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this, [this](const QModelIndex &index) {
        const QVariant value = index.data(kValueRole);
        // The noMatchText row carries no value, so activating it must not change the choice.
        if (value.isValid())
            choose(value);
    });

    // textEdited fires for the user's typing but not for setText(), so emptying the box or
    // restoring the label does not open the list.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        refill(text);
        m_completer->complete();
    });
    // Qt runs the filter installed last first, so this one sees the edit's events before the
    // completer's own, which setWidget() installed.
    m_edit->installEventFilter(this);
    refreshPlaceholder();
    refill({});
}

// Gives the label of the first item with the selected value, or an empty string when no item has
// it; refreshPlaceholder() then falls back to the configured placeholder.
QString TypeAheadSelect::selectedLabel() const
{
    for (const SelectItem &item : m_settings.items) {
        if (item.value == m_selected)
            return item.label;
    }
    return {};
}

// Uses the same test as refill(), so the two must change together. The result holds labels only
// and stays empty on no match, without the noMatchText row.
QStringList TypeAheadSelect::suggestionsFor(const QString &query) const
{
    const QString folded = foldVietnamese(query.trimmed());
    QStringList out;
    for (const SelectItem &item : m_settings.items) {
        if (folded.isEmpty() || foldVietnamese(item.label).contains(folded))
            out << item.label;
    }
    return out;
}

// Both query and label are folded, and the query may match anywhere in the label. A blank query
// lists every item. clear() deletes the old rows, and appendRow() hands the new ones to the model.
void TypeAheadSelect::refill(const QString &query)
{
    m_model->clear();
    const QString folded = foldVietnamese(query.trimmed());
    for (const SelectItem &item : m_settings.items) {
        if (!folded.isEmpty() && !foldVietnamese(item.label).contains(folded))
            continue;
        auto *row = new QStandardItem(item.label);
        row->setData(item.value, kValueRole);
        row->setToolTip(item.label);
        row->setEditable(false);
        m_model->appendRow(row);
    }
    if (m_model->rowCount() == 0) {
        auto *none = new QStandardItem(m_settings.noMatchText);
        // Without flags the row is neither enabled nor selectable, so it only informs.
        none->setFlags(Qt::NoItemFlags);
        none->setForeground(palette::muted);
        none->setFont(appFont(13.5, 400));
        m_model->appendRow(none);
    }
}

void TypeAheadSelect::openSuggestions()
{
    // Reads the box at the time of the call, so characters typed before a queued opening still
    // filter the list.
    refill(m_edit->text());
    m_completer->complete();
}

void TypeAheadSelect::choose(const QVariant &value)
{
    // The choice is stored before onChanged runs, so the callback and the label lookup in
    // restoreLabel() both work with the new value.
    m_selected = value;
    if (m_settings.onChanged)
        m_settings.onChanged(value);
    restoreLabel();
    refreshPlaceholder();
}

void TypeAheadSelect::restoreLabel()
{
    const QString label = selectedLabel();
    // Leaves an already correct text alone, because setText() would move the cursor and clear the
    // undo history.
    if (m_edit->text() != label) {
        m_edit->setText(label);
        m_edit->setCursorPosition(int(label.size()));
    }
}

void TypeAheadSelect::refreshPlaceholder()
{
    const QString label = selectedLabel();
    m_edit->setPlaceholderText(label.isEmpty() ? m_settings.placeholder : label);
}

bool TypeAheadSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        // Were these two reasons treated as leaving the box, restoreLabel() would overwrite the
        // query as soon as the list opened.
        const bool handOver = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                              && (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason
                                  || static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason);
        if (handOver) {
            // The suggestion list or the window taking the keyboard for a
            // moment is not entering or leaving the box.
        } else if (event->type() == QEvent::FocusIn) {
            // The box empties so the user types a query; the chosen label
            // stays visible as the placeholder.
            m_edit->setText({});
            m_edit->setCursorPosition(0);
            QPointer<TypeAheadSelect> guard(this);
            // Queued because the filter runs before the edit has handled the event itself. Focus
            // may have moved on by the time the call runs, hence the second hasFocus() check.
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard && guard->m_edit->hasFocus())
                        guard->openSuggestions();
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            // Drops an unfinished query; m_selected is unchanged, so the earlier choice shows
            // again.
            restoreLabel();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            QPointer<TypeAheadSelect> guard(this);
            // Clearing the focus waits until the key has been handled. The FocusOut it causes has
            // neither of the reasons skipped above, so it restores the label.
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard)
                        guard->m_edit->clearFocus();
                },
                Qt::QueuedConnection);
            return false;  // the completer sees the key too
        }
    } else if (watched == m_completer->popup() && event->type() == QEvent::Hide) {
        // Covers focus that left for one of the skipped reasons: no restore ran at that time, so
        // it happens when the list closes.
        if (!m_edit->hasFocus())
            restoreLabel();
        else {
            // The list closed with the box still focused (Escape, a click
            // outside): put back the chosen label too.
            QPointer<TypeAheadSelect> guard(this);
            // The list may open again straight after closing, for instance when typing goes on.
            // Checking its visibility later keeps the query in that case; after a pick the label
            // is already in place and restoreLabel() changes nothing.
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard && !guard->m_completer->popup()->isVisible())
                        guard->restoreLabel();
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quoven
