/*
 * Builds the narrow-window header and keeps its search box in step with one text shared through
 * the provider container. Typing goes from the field to the shared provider, and a listener brings
 * outside changes back; comparing the trimmed texts stops the two from chasing each other. Width
 * and field visibility change only in setOpen, which the constructor, the listener, the end
 * button, the focus filter and setState all use. The Add button depends on two inputs, the page
 * flag from setState and the action held by a provider, and refreshAdd combines them.
 */
#include "shell/home/CompactShellHeader.h"

#include "shell/root/PageHeaderHolders.h"
#include "shell/home/RefreshAllButton.h"
#include "shell/home/ShellWidgets.h"
#include "core/state/Watch.h"
#include "ui/theme/Motion.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"
#include "ui/InputFormatters.h"
#include "ui/Layout.h"
#include "ui/SearchField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVariantAnimation>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quoven {

// A 320 px window gives 228; from 352 px on the cap of 260 holds. Below 138 px the result is 46,
// the same as the closed width.
int CompactShellHeader::openSearchWidth(int windowWidth)
{
    return std::clamp(windowWidth - 92, 46, 260);
}

CompactShellHeader::CompactShellHeader(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("compactShellHeader"));
    const AppLocalizations t = appTextsOf(container);
    m_vietnamese = t.isVietnamese();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row);
    m_title = plainLabel(QString(), 28, 800, palette::ink, this);
    m_title->setObjectName(QStringLiteral("compactTitle"));
    // With the Ignored policy a long title does not ask the row for its full text width, so it
    // cannot push the buttons out.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);

    m_add = new GlyphButton(QStringLiteral("plus"), 44, 18, this);
    m_add->setObjectName(QStringLiteral("pageAddButton"));
    m_add->setFill(palette::brandTeal, palette::deepTeal);
    m_add->setGlyphColour(palette::white);
    m_add->setToolTip(pickText(t, QStringLiteral("Thêm"), QStringLiteral("Add")));
    // The press handler keeps only the container's address, so the container must outlive the
    // button.
    ProviderContainer *c = &container;
    m_add->setOnPressed([c] {
        // The action held at the moment of the press.
        if (const PageAddAction action = c->read(pageAddActionProvider); action && *action)
            (*action)();
    });
    m_addSlot = new QWidget(this);
    auto *addRow = new QHBoxLayout(m_addSlot);
    // The row has no spacing of its own, so the gap after the button is this right margin and
    // disappears with the slot.
    addRow->setContentsMargins(0, 0, 4, 0);
    addRow->setSpacing(0);
    m_add->setParent(m_addSlot);
    addRow->addWidget(m_add);
    row->addWidget(m_addSlot);

    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(QStringLiteral("compactSearchBox"));
    m_searchBox->setFixedHeight(46);
    // The radius is half of the 46 px height, so the ends are full half circles.
    m_searchBox->setStyleSheet(QStringLiteral("#compactSearchBox{background:white;border:1.5px solid #E4ECEA;"
                                              "border-radius:23px;}"));
    m_searchBox->setAttribute(Qt::WA_StyledBackground);
    auto *boxRow = new QHBoxLayout(m_searchBox);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(0);
    m_field = new QLineEdit(m_searchBox);
    installOneLineFormatters(m_field);
    m_field->setObjectName(QStringLiteral("compactSearchField"));
    m_field->setPlaceholderText(pickText(t, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search...")));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;font-size:13.5px;}"));
    boxRow->addSpacing(14);
    boxRow->addWidget(m_field, 1);
    m_endButton = new GlyphButton(QStringLiteral("search"), 46, 18, m_searchBox);
    m_endButton->setObjectName(QStringLiteral("compactSearchEnd"));
    m_endButton->setGlyphColour(palette::muted);
    m_endButton->setOnPressed([this] { pressEnd(); });
    boxRow->addWidget(m_endButton);
    row->addWidget(m_searchBox);

    m_refresh = new RefreshAllButton(container, false, 18, m_vietnamese, this);
    row->addWidget(m_refresh);
    m_account = new GlyphButton(QStringLiteral("person"), 44, 18, this);
    m_account->setObjectName(QStringLiteral("compactAccountButton"));
    m_account->setToolTip(pickText(t, QStringLiteral("Tài khoản"), QStringLiteral("Account")));
    row->addWidget(m_account);

    m_subtitle = plainLabel(QString(), 11, 400, palette::muted, this);
    m_subtitle->setObjectName(QStringLiteral("compactSubtitle"));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_subtitle);

    // textEdited fires for typing only, not for setText or clear. Code that empties the field
    // therefore has to clear the shared text itself, as setState and pressEnd do.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_container.notifier(sharedSearchTextProvider).set(text.trimmed());
        // The glyph looks at the raw text: a single space shares an empty text but already shows
        // the close glyph.
        m_endButton->setGlyph(text.isEmpty() ? QStringLiteral("search") : QStringLiteral("close"));
        m_endButton->setToolTip(text.isEmpty() ? (m_vietnamese ? QStringLiteral("Tìm kiếm...") : QStringLiteral("Search..."))
                                               : (m_vietnamese ? QStringLiteral("Đóng") : QStringLiteral("Close")));
    });
    m_field->installEventFilter(this);

    // A header built while a search is active starts open with that text; it is not visible yet,
    // so the width is set without animation.
    const QString current = container.read(sharedSearchTextProvider);
    m_field->setText(current);
    setOpen(!current.isEmpty());
    // One text for every page search box: what the wide header's box typed
    // shows here when the window narrows, and a text emptied there closes
    // this box.
    listenWhileAlive(this, container, sharedSearchTextProvider, [this](const QString &text) {
        // The field's own typing returns here. With "tea " typed and "tea" shared the texts count
        // as equal, so the trailing space is not overwritten while the user goes on to the next
        // word.
        if (m_field->text().trimmed() == text)
            return;
        // A text opens the box. An empty one closes it unless the user is in the field; then
        // setOpen(m_open) keeps the state and only renews the glyph and width.
        showSharedSearchText(m_field, text);
        if (!text.isEmpty())
            setOpen(true);
        else if (!m_field->hasFocus())
            setOpen(false);
        else
            setOpen(m_open);
    });
    listenWhileAlive(this, container, pageAddActionProvider, [this](const PageAddAction &) { refreshAdd(); });
    // A language switch renames every text of the header at once.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const AppLocalizations &texts) {
        // Updated first, because the typing handler and the refresh button's text depend on this
        // flag.
        m_vietnamese = texts.isVietnamese();
        m_field->setPlaceholderText(pickText(texts, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search...")));
        m_add->setToolTip(pickText(texts, QStringLiteral("Thêm"), QStringLiteral("Add")));
        m_account->setToolTip(pickText(texts, QStringLiteral("Tài khoản"), QStringLiteral("Account")));
        m_refresh->setVietnamese(m_vietnamese);
        const bool hasText = !m_field->text().isEmpty();
        m_endButton->setToolTip(hasText ? (m_vietnamese ? QStringLiteral("Đóng") : QStringLiteral("Close"))
                                        : (m_vietnamese ? QStringLiteral("Tìm kiếm...") : QStringLiteral("Search...")));
    });
}

// Takes the whole state on each call and may be repeated with equal values; the search is dropped
// only on the step from shown to not shown.
void CompactShellHeader::setState(const QString &title, const QString &subtitle, bool showSearch, bool showAdd,
                                  std::function<void()> onAccount)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    if (m_showSearch && !showSearch) {
        // Leaving the orders pages: the box empties and closes now, the
        // shared text after the frame.
        m_field->clear();
        setOpen(false);
        // The queued call belongs to this header, so it is discarded if the header is destroyed
        // first.
        ProviderContainer *c = &m_container;
        QMetaObject::invokeMethod(this, [c] { clearSharedSearchText(*c); }, Qt::QueuedConnection);
    }
    // Stored after the check above, which needs the previous value.
    m_showSearch = showSearch;
    m_showAdd = showAdd;
    m_searchBox->setVisible(showSearch);
    // Tested before the move below, which leaves onAccount in an unspecified state.
    m_account->setVisible(bool(onAccount));
    m_account->setOnPressed(std::move(onAccount));
    refreshAdd();
}

void CompactShellHeader::refreshAdd()
{
    // Both a null action and a held but empty function count as no action.
    const PageAddAction action = m_container.read(pageAddActionProvider);
    // The slot goes with its gap, so no space is left when there is no action.
    m_addSlot->setVisible(m_showAdd && action && *action);
}

// setFixedWidth also sets the maximum, so this gives the requested width at once, before the
// layout has applied it.
int CompactShellHeader::searchBoxWidth() const
{
    return m_searchBox->maximumWidth();
}

bool CompactShellHeader::isAddShown() const
{
    // Asks about the slot relative to this header, so the answer holds even while the window
    // itself is hidden.
    return m_addSlot->isVisibleTo(const_cast<CompactShellHeader *>(this));
}

void CompactShellHeader::setOpen(bool open)
{
    // Set before the field is hidden: hiding a focused field sends FocusOut, and eventFilter would
    // otherwise call setOpen(false) again from inside this call.
    m_open = open;
    m_field->setVisible(open);
    const int target = open ? openSearchWidth(screenWidthOf(this)) : 46;
    // Stopping leaves the box where it is, so a reversal at 150 px runs from 150 back to 46
    // without a jump.
    if (m_widthAnimation)
        m_widthAnimation->stop();
    const auto duration = motionDuration(std::chrono::milliseconds(200));
    // The width is set directly when motion is reduced, when nobody can see the header, or when it
    // is already right.
    if (duration.count() == 0 || !isVisible() || m_searchBox->maximumWidth() == target) {
        m_searchBox->setFixedWidth(target);
    } else {
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(m_searchBox->maximumWidth());
        animation->setEndValue(target);
        animation->setDuration(int(duration.count()));
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
        animation->setEasingCurve(curve);
        QWidget *box = m_searchBox;
        // The box is the connection's context, so no step reaches it after its destruction.
        connect(animation, &QVariantAnimation::valueChanged, box, [box](const QVariant &v) { box->setFixedWidth(v.toInt()); });
        m_widthAnimation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    const bool hasText = !m_field->text().isEmpty();
    m_endButton->setGlyph(hasText ? QStringLiteral("close") : QStringLiteral("search"));
}

// A closed box opens and takes the focus; an open one drops its text, if there is one, and closes.
void CompactShellHeader::pressEnd()
{
    if (!m_open) {
        setOpen(true);
        // The focus is set in a later turn of the event loop, so the pointer is guarded in case
        // the field is gone by then.
        QPointer<QLineEdit> field(m_field);
        QMetaObject::invokeMethod(
            this,
            [field] {
                if (field)
                    field->setFocus();
            },
            Qt::QueuedConnection);
        return;
    }
    if (!m_field->text().isEmpty()) {
        m_field->clear();
        clearSharedSearchText(m_container);
    }
    setOpen(false);
}

bool CompactShellHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Only a truly empty field closes on losing focus; a search in use stays on show.
    if (watched == m_field && event->type() == QEvent::FocusOut && m_open && m_field->text().isEmpty())
        setOpen(false);
    return QWidget::eventFilter(watched, event);
}

}  // namespace quoven
