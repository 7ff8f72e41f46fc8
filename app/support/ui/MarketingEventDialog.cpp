/*
 * Builds the editor that creates or changes one marketing event, together with its time picker and
 * target chips. The controls write into m_form, and saving builds its request from m_form alone.
 * Setters for type, target, discount mode, dates, times and chosen targets rebuild the lower part
 * of the form from m_form, so that part holds no state of its own. buildCard puts the form into a
 * dialog and hands it the buttons whose state refreshSubmit keeps. Pickers and saving run as
 * detached coroutines that hold the form by QPointer, since it can be closed while they wait.
 */
#include "support/ui/MarketingEventDialog.h"

#include "ui/Layout.h"
#include "support/MarketingEventTexts.h"
#include "support/MarketingLog.h"
#include "support/MarketingRepository.h"
#include "core/net/RunWithRequestId.h"
#include "support/ui/MarketingWidgets.h"
#include "core/errors/FriendlyError.h"
#include "core/refresh/DetachedTask.h"
#include "core/session/SessionHolder.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/time/Clock.h"
#include "core/time/StoreClock.h"
#include "ui/AppComboBox.h"
#include "ui/AppDialog.h"
#include "ui/AppTextField.h"
#include "ui/Buttons.h"
#include "ui/ScrollIntoView.h"
#include "ui/DialogRoute.h"
#include "ui/Dialogs.h"
#include "ui/FieldFrame.h"
#include "ui/InputFormatters.h"
#include "ui/ProgressRing.h"
#include "ui/StoreImageField.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/select/MultiSelectDialog.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quoven {

namespace {

// Between the form's fields and the dialog's scroll bar.
constexpr int scrollBarRoom = 12;

QString editorPick(const AppLocalizations &texts, const char *vi, const char *en)
{
    return pickText(texts, QString::fromUtf8(vi), QString::fromUtf8(en));
}

// The day a new form, the date span and an open date start from: the store's today, not taken from
// the device's calendar here.
QDate editorLocalToday()
{
    return storeToday();
}

// Two controls side by side, 16 px apart, from 460 px of width; one above
// the other, 12 px apart, when narrower.
class EditorPair final : public QWidget
{
public:
    EditorPair(QWidget *first, QWidget *second)
    {
        m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(16);
        m_box->addWidget(first, 1);
        // A lone control gets a stretch of equal weight beside it, so in a wide row it keeps about
        // half the width and lines up with the pairs above and below.
        if (second)
            m_box->addWidget(second, 1);
        else
            m_box->addStretch(1);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The direction follows the pair's own width, not the window's: 460 px gives a row, 459 px
        // a column. It is decided on each resize, so the LeftToRight of the constructor is only a
        // start value.
        const bool side = width() >= 460;
        m_box->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_box->setSpacing(side ? 16 : 12);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout *m_box;
};

// A field-like button: the value with a calendar or clock glyph, under its
// caption; an optional × clears it.
class EditorPickButton final : public PressScaleButton
{
public:
    // The value is fixed for the button's life. A new date or time shows because rebuildDynamic
    // makes a new button, so there is no setter to keep in step with m_form.
    EditorPickButton(QString value, MarketingGlyph glyph, std::function<void()> onPressed)
        : m_value(std::move(value))
        , m_glyph(glyph)
    {
        setClickCursor(true);
        setOnPressed(std::move(onPressed));
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(m_value);
    }
    QString value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 1.5 px pen, so the whole stroke falls inside the widget and is
        // not cut at its edges.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(palette::border, 1.5));
        p.setBrush(isEnabled() ? palette::white : palette::hoverFill);
        p.drawRoundedRect(box, 12, 12);
        paintMarketingGlyph(p, m_glyph, QRectF(12, (height() - 18) / 2.0, 18, 18), palette::muted);
        p.setPen(palette::ink);
        p.setFont(appFont(14, 500));
        // The glyph ends at x = 30 and the text starts at 40. The width is less by 48, which
        // leaves 8 px free on the right.
        p.drawText(QRectF(40, 0, width() - 48, height()), Qt::AlignVCenter | Qt::AlignLeft, m_value);
    }

private:
    QString m_value;
    MarketingGlyph m_glyph;
};

// Returns a box without a parent; the layout it is added to takes it over. A trailing widget
// stands on the control's own line and keeps its natural width, while the control takes the rest.
QWidget *captioned(const QString &caption, QWidget *control, QWidget *trailing = nullptr)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(caption, 13, 600, palette::ink));
    if (trailing) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(control, 1);
        row->addWidget(trailing);
        column->addLayout(row);
    } else {
        column->addWidget(control);
    }
    return box;
}

QLabel *editorHint(const QString &text)
{
    QLabel *hint = plainLabel(text, 12.5, 400, palette::muted);
    hint->setWordWrap(true);
    return hint;
}

// The chosen categories or dishes as chips, with "Chọn" for the picker.
class EditorChipPicker final : public QWidget
{
public:
    using Options = QList<MultiSelectOption>;
    // Works on its own copy of the chosen ids and never changes it: a removed chip or a new pick
    // is only reported through onChanged. The dialog stores the list and builds a new picker from
    // it. The container is held by reference and has to outlive the picker.
    EditorChipPicker(ProviderContainer &container, bool items, QStringList chosen,
                     std::function<void(const QStringList &)> onChanged)
        : m_container(container)
        , m_items(items)
        , m_chosen(std::move(chosen))
        , m_onChanged(std::move(onChanged))
        , m_texts(appTextsOf(container))
    {
        setObjectName(items ? QStringLiteral("promotion-items-picker") : QStringLiteral("promotion-categories-picker"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(plainLabel(label(), 13, 600, palette::ink));
        m_body = new QWidget;
        new QVBoxLayout(m_body);
        m_body->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_body);
        const QPointer<EditorChipPicker> self(this);
        // Both kinds of target use this class; the flag decides which shared list is followed
        // here, reloaded by the retry button and named in the label.
        const HandedList<MultiSelectOption> &options = items ? promotionItemOptions() : promotionCategoryOptions();
        options.followIn(
            this, container,
            [self](const AsyncValue<QList<MultiSelectOption>> &value) {
                if (self)
                    self->show(value.value, value.hasError());
            },
            true);
    }

    QString label() const
    {
        return m_items ? editorPick(m_texts, "Món ăn", "Menu items") : editorPick(m_texts, "Danh mục", "Categories");
    }

private:
    void clearBody()
    {
        clearLayoutWidgets(m_body->layout());
    }

    // Draws one of three states: a message with a retry button when loading failed without a
    // value, a ring while there is neither value nor error, and the chips otherwise. An error that
    // comes with a value still shows the chips, so a failed reload doesn't take the choice away.
    // It can run again for each new value, hence the clearing first.
    void show(std::optional<Options> options, bool failed)
    {
        clearBody();
        auto *layout = static_cast<QVBoxLayout *>(m_body->layout());
        const QPointer<EditorChipPicker> self(this);
        if (!options && failed) {
            auto *row = new QHBoxLayout;
            QLabel *text = plainLabel(editorPick(m_texts, "Đã có lỗi xảy ra", "Something went wrong"), 13, 400,
                                      palette::errorText);
            auto *retry = new SecondaryButton(editorPick(m_texts, "Thử lại", "Retry"), [self] {
                if (!self)
                    return;
                (self->m_items ? promotionItemOptions() : promotionCategoryOptions()).reloadIn(self->m_container);
            });
            retry->setObjectName(QStringLiteral("promotion-picker-retry"));
            auto *holder = new QWidget;
            holder->setObjectName(QStringLiteral("promotion-picker-failed"));
            auto *inner = new QHBoxLayout(holder);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->addWidget(text);
            inner->addWidget(retry);
            inner->addStretch(1);
            delete row;
            layout->addWidget(holder);
            return;
        }
        if (!options) {
            auto *ring = new ProgressRing(20, 2.5, palette::brandTeal);
            ring->setObjectName(QStringLiteral("promotion-picker-loading"));
            layout->addWidget(ring);
            return;
        }
        // Kept for the select button, whose handler runs long after this call and needs the
        // options for its dialog and for ordering the result.
        m_options = *options;
        auto *flow = new QWidget;
        flow->setObjectName(QStringLiteral("promotion-picker-chips"));
        auto *grid = new QHBoxLayout(flow);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
        auto *wrap = new QVBoxLayout;
        wrap->setSpacing(6);
        QHBoxLayout *line = nullptr;
        int count = 0;
        auto addChip = [&](QWidget *chip) {
            // A new line starts at every third chip. Four chosen dishes and the select button make
            // five chips, so they stand as three and two.
            if (!line || count % 3 == 0) {
                line = new QHBoxLayout;
                line->setSpacing(6);
                line->addStretch(1);
                wrap->addLayout(line);
            }
            // Each line ends in a stretch, and a chip goes in just before it. That keeps the chips
            // in order and pushed to the left.
            line->insertWidget(line->count() - 1, chip);
            ++count;
        };
        for (const QString &id : m_chosen) {
            // The id stands in as the name when no option carries it. A chosen dish or category
            // that is absent from the list can therefore still be seen and removed.
            QString name = id;
            for (const MultiSelectOption &option : m_options)
                if (option.id == id)
                    name = option.name;
            auto *chip = new SecondaryButton(name + QStringLiteral("  ×"), [self, id] {
                if (!self)
                    return;
                // The change is made on a copy and handed on. The dialog answers by replacing this
                // picker, chip included, which is why it queues that work instead of doing it
                // inside this click.
                QStringList next = self->m_chosen;
                next.removeAll(id);
                self->m_onChanged(next);
            });
            chip->setObjectName(QStringLiteral("promotion-chosen-") + id);
            chip->setBodyHeight(32);
            addChip(chip);
        }
        auto *select = new SecondaryButton(QStringLiteral("+ ") + editorPick(m_texts, "Chọn", "Select"), [self] {
            if (!self)
                return;
            MultiSelectDialog::Settings settings;
            settings.title = self->label();
            settings.options = self->m_options;
            settings.selectedIds = QSet<QString>(self->m_chosen.begin(), self->m_chosen.end());
            settings.texts = self->m_texts;
            QWidget *context = self;
            runDetached(
                [self, context, settings]() -> QCoro::Task<> {
                    QCoro::Task<std::optional<QSet<QString>>> pick = showMultiSelectDialog(context, settings);
                    const std::optional<QSet<QString>> picked = co_await pick;
                    // No result means the selection was dismissed, and the chosen list stays as it
                    // was. The picker itself may also have been replaced or closed during the
                    // wait, so self is tested before it is used.
                    if (!picked || !self)
                        co_return;
                    QStringList next;
                    // A QSet has no order of its own, so the ids are put in the order of the
                    // options. With options A, B, C and a result of C, A, X the list becomes A, C,
                    // X.
                    for (const MultiSelectOption &option : self->m_options)
                        if (picked->contains(option.id))
                            next.append(option.id);
                    // Ids without an option go to the end instead of being dropped, so confirming
                    // the dialog does not lose a target that the list doesn't offer.
                    for (const QString &id : *picked)
                        if (!next.contains(id))
                            next.append(id);
                    self->m_onChanged(next);
                },
                QStringLiteral("[marketing] pick targets"));
        });
        select->setObjectName(QStringLiteral("promotion-picker-select"));
        select->setBodyHeight(32);
        addChip(select);
        grid->addLayout(wrap, 1);
        layout->addWidget(flow);
    }

    ProviderContainer &m_container;
    bool m_items;
    QStringList m_chosen;
    std::function<void(const QStringList &)> m_onChanged;
    AppLocalizations m_texts;
    QWidget *m_body;
    Options m_options;
};

void closeRouteOf(QWidget *widget)
{
    if (DialogRoute *route = DialogRoute::enclosing(widget))
        route->dismiss();
}

// The editor while it is up; once it is closing or gone, the window it stood
// on (a dialog opened over a closing editor would go with it).
QWidget *outcomeHost(QWidget *editor, QWidget *window)
{
    // An editor without a route around it counts as being up. The result can be null when the
    // editor is closing or gone and the window is gone too, so callers test it.
    const DialogRoute *route = editor ? DialogRoute::enclosing(editor) : nullptr;
    if (editor && (!route || !route->isClosing()))
        return editor;
    return window;
}

}  // namespace

MarketingEventDialog::MarketingEventDialog(ProviderContainer &container, std::optional<MarketingEvent> event,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_form(promotionFormFor(event, editorLocalToday()))
{
    setObjectName(QStringLiteral("marketing-event-dialog"));
    const AppLocalizations &texts = m_texts;
    auto *column = new QVBoxLayout(this);
    // The long form scrolls in the dialog: room on the right keeps the
    // fields' edges clear of the scroll bar beside them.
    column->setContentsMargins(0, 0, scrollBarRoom, 0);
    column->setSpacing(14);
    column->addWidget(editorHint(editorPick(texts, "Chương trình sẽ hiển thị cho khách trên Zalo mini app khi được bật",
                                            "The programme shows to customers in the Zalo mini app once it is switched on")));
    const QPointer<MarketingEventDialog> self(this);

    AppTextField::Settings name;
    name.label = editorPick(texts, "Tên sự kiện", "Event name");
    name.key = QStringLiteral("promotion-name");
    name.text = m_form.name;
    name.maxLength = 255;
    name.container = &container;
    // Typing goes straight into m_form and rebuilds nothing, so the field keeps its focus and
    // cursor. The name, description and banner stand outside the part that rebuildDynamic
    // replaces.
    name.onChanged = [self](const QString &text) {
        if (self)
            self->m_form.name = text;
    };
    m_name = new AppTextField(name);
    column->addWidget(m_name);

    AppTextField::Settings description;
    description.label = editorPick(texts, "Mô tả", "Description");
    description.key = QStringLiteral("promotion-description");
    description.text = m_form.description;
    description.maxLines = 2;
    description.minLines = 2;
    description.maxLength = 2000;
    description.container = &container;
    description.onChanged = [self](const QString &text) {
        if (self)
            self->m_form.description = text;
    };
    m_description = new AppTextField(description);
    column->addWidget(m_description);

    StoreImageField::Settings banner;
    banner.imageUrl = m_form.bannerUrl;
    banner.storeId = container.read(currentStoreIdProvider);
    banner.kind = StoreImageKind::event;
    banner.label = editorPick(texts, "Ảnh banner", "Banner image");
    banner.aspectRatio = 2.4;
    banner.maxSide = 1600;
    banner.previewSize = 100;
    banner.onChanged = [self](const QString &url) {
        if (self)
            self->m_form.bannerUrl = url;
    };
    // The picture's busy state blocks submitting through refreshSubmit. The call may come before
    // buildCard has set the buttons; refreshSubmit then just returns, and buildCard calls it again
    // later.
    banner.onBusyChanged = [self](bool busy) {
        if (!self)
            return;
        self->m_imageBusy = busy;
        self->refreshSubmit();
    };
    m_banner = new StoreImageField(container, banner);
    m_banner->setObjectName(QStringLiteral("promotion-banner"));
    column->addWidget(m_banner);
    column->addWidget(editorHint(editorPick(
        texts, "Không chọn ảnh thì app khách hàng dùng banner mặc định (tên và mô tả sự kiện).",
        "With no image, the customer app uses the default banner (the event name and description).")));

    // Type and status: their codes are kept as read, also one not offered.
    QList<SelectItem> types;
    for (const char *code : {"VOUCHER", "DISCOUNT_CAMPAIGN", "BUY_X_GET_Y", "FREE_ITEM", "HAPPY_HOUR", "CUSTOM"})
        types.append({QString::fromLatin1(code), eventTypeLabel(texts, QString::fromLatin1(code))});
    // A code outside the six offered gets an entry of its own. The box can then show the event's
    // real type, and saving without touching it keeps that type.
    if (!std::any_of(types.begin(), types.end(), [this](const SelectItem &i) { return i.value.toString() == m_form.type; }))
        types.append({m_form.type, eventTypeLabel(texts, m_form.type)});
    AppComboBox::Settings typeSettings;
    typeSettings.items = types;
    typeSettings.selected = m_form.type;
    typeSettings.label = editorPick(texts, "Loại", "Type");
    // Calls setType directly, unlike the boxes in rebuildDynamic: this box lies outside the
    // rebuilt part, so it survives its own signal.
    typeSettings.onChanged = [self](const QVariant &value) {
        if (self && value.isValid())
            self->setType(value.toString());
    };
    auto *type = new AppComboBox(typeSettings);
    type->setObjectName(QStringLiteral("promotion-type"));
    QList<SelectItem> statuses{{QStringLiteral("DRAFT"), editorPick(texts, "Nháp", "Draft")},
                               {QStringLiteral("ACTIVE"), editorPick(texts, "Đang chạy", "Active")},
                               {QStringLiteral("DISABLED"), editorPick(texts, "Tắt", "Disabled")}};
    // The same rule as for the type, but with the bare code as the label, since there is no text
    // for it.
    if (!std::any_of(statuses.begin(), statuses.end(),
                     [this](const SelectItem &i) { return i.value.toString() == m_form.status; }))
        statuses.append({m_form.status, m_form.status});
    AppComboBox::Settings statusSettings;
    statusSettings.items = statuses;
    statusSettings.selected = m_form.status;
    statusSettings.label = editorPick(texts, "Trạng thái", "Status");
    // No control depends on the status, so setStatus only stores it and nothing is rebuilt.
    statusSettings.onChanged = [self](const QVariant &value) {
        if (self && value.isValid())
            self->setStatus(value.toString());
    };
    auto *status = new AppComboBox(statusSettings);
    status->setObjectName(QStringLiteral("promotion-status"));
    column->addWidget(new EditorPair(type, status));

    auto *dynamic = new QWidget;
    m_dynamicLayout = new QVBoxLayout(dynamic);
    m_dynamicLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(dynamic);

    m_errorLabel = plainLabel(QString(), 13, 600, palette::errorText);
    m_errorLabel->setObjectName(QStringLiteral("promotion-error"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    // Comes last because it fills m_dynamicLayout and reads m_form. From here on only the setters
    // call it.
    rebuildDynamic();
}

MarketingEventDialog::~MarketingEventDialog() = default;

std::pair<QDate, QDate> MarketingEventDialog::dateSpanFor(const QDate &value)
{
    return promotionDateSpan(value, editorLocalToday());
}

// Gives null for a key the present type and mode do not show. The pointer is good only until the
// next rebuild, which replaces the fields.
AppTextField *MarketingEventDialog::ruleField(const QString &key) const
{
    return m_ruleFields.value(key);
}

// The same type again does nothing, which spares the fields a needless rebuild. The texts in
// m_form.ruleTexts are not cleared, so a value typed under one type is there again when a later
// type shows the same key.
void MarketingEventDialog::setType(const QString &type)
{
    if (type == m_form.type)
        return;
    m_form.type = type;
    rebuildDynamic();
}

void MarketingEventDialog::setStatus(const QString &status)
{
    m_form.status = status;
}

// Changing the target keeps both chosen lists in m_form. Going from dishes to categories and back
// shows the same dishes again.
void MarketingEventDialog::setTargetType(const QString &targetType)
{
    if (targetType == m_form.targetType)
        return;
    m_form.targetType = targetType;
    rebuildDynamic();
}

void MarketingEventDialog::setMode(const QString &mode)
{
    if (mode == m_form.mode)
        return;
    m_form.mode = mode;
    rebuildDynamic();
}

// Takes both dates, so a caller changing one passes the other from the form. Their order is not
// compared here; the form is checked as a whole by promotionFormError on submit.
void MarketingEventDialog::setDates(const QDate &start, const QDate &end)
{
    m_form.startDate = start;
    m_form.endDate = end;
    rebuildDynamic();
}

// std::nullopt is a time left open, shown as a dash without a clear button. Each end can be open
// by itself.
void MarketingEventDialog::setTimes(std::optional<PromotionTime> start, std::optional<PromotionTime> end)
{
    m_form.startTime = start;
    m_form.endTime = end;
    rebuildDynamic();
}

// Replaces both lists at once; the caller passes the list it did not change as it stands in the
// form.
void MarketingEventDialog::setChosen(const QStringList &categories, const QStringList &items)
{
    m_form.chosenCategories = categories;
    m_form.chosenItems = items;
    rebuildDynamic();
}

QWidget *MarketingEventDialog::pair(QWidget *first, QWidget *second)
{
    return new EditorPair(first, second);
}

// Puts a fresh set of controls for target, dates, times and rules in place of the old one, all
// read from m_form. Handlers of controls in this part must not call it directly: it would replace
// the control whose signal is still running. They queue their setter, which runs once the handler
// has returned, and test self again then.
void MarketingEventDialog::rebuildDynamic()
{
    clearLayoutWidgets(m_dynamicLayout);
    // The map points to fields of the part just cleared, so it has to be emptied in the same step
    // and filled again below.
    m_ruleFields.clear();
    const AppLocalizations &texts = m_texts;
    const QPointer<MarketingEventDialog> self(this);
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Target.
    QList<SelectItem> targets{{QStringLiteral("STORE"), editorPick(texts, "Toàn cửa hàng", "Whole store")},
                              {QStringLiteral("CATEGORIES"), editorPick(texts, "Danh mục", "Categories")},
                              {QStringLiteral("ITEMS"), editorPick(texts, "Món ăn", "Menu items")}};
    if (!std::any_of(targets.begin(), targets.end(),
                     [this](const SelectItem &i) { return i.value.toString() == m_form.targetType; }))
        targets.append({m_form.targetType, m_form.targetType});
    AppComboBox::Settings targetSettings;
    targetSettings.items = targets;
    targetSettings.selected = m_form.targetType;
    targetSettings.label = editorPick(texts, "Áp dụng cho", "Applies to");
    // The code is copied out of the value because the call runs later from the event queue, when
    // the box's own argument no longer exists. An invalid value changes nothing.
    targetSettings.onChanged = [self](const QVariant &value) {
        if (self && value.isValid())
            QMetaObject::invokeMethod(self, [self, code = value.toString()] {
                if (self)
                    self->setTargetType(code);
            }, Qt::QueuedConnection);
    };
    auto *target = new AppComboBox(targetSettings);
    target->setObjectName(QStringLiteral("promotion-target"));
    QWidget *picker = nullptr;
    // For the whole store, or a target code not offered, picker stays null and the pair leaves its
    // right half empty.
    if (m_form.targetType == u"CATEGORIES" || m_form.targetType == u"ITEMS") {
        const bool items = m_form.targetType == u"ITEMS";
        // The queued call reads the other list from m_form when it runs, not when the chip was
        // clicked, so it passes on the state of that moment.
        picker = new EditorChipPicker(m_container, items, items ? m_form.chosenItems : m_form.chosenCategories,
                                      [self, items](const QStringList &next) {
                                          if (!self)
                                              return;
                                          QMetaObject::invokeMethod(self, [self, items, next] {
                                              if (!self)
                                                  return;
                                              if (items)
                                                  self->setChosen(self->m_form.chosenCategories, next);
                                              else
                                                  self->setChosen(next, self->m_form.chosenItems);
                                          }, Qt::QueuedConnection);
                                      });
    }
    column->addWidget(pair(target, picker));

    // Dates.
    auto *startDate = new EditorPickButton(m_form.startDate.toString(QStringLiteral("yyyy-MM-dd")), MarketingGlyph::calendar,
                                           [self] {
                                               if (self)
                                                   self->pickDate(true);
                                           });
    startDate->setObjectName(QStringLiteral("promotion-start-date"));
    auto *endDate = new EditorPickButton(m_form.endDate.toString(QStringLiteral("yyyy-MM-dd")), MarketingGlyph::calendar,
                                         [self] {
                                             if (self)
                                                 self->pickDate(false);
                                         });
    endDate->setObjectName(QStringLiteral("promotion-end-date"));
    column->addWidget(pair(captioned(editorPick(texts, "Ngày bắt đầu", "Start date"), startDate),
                           captioned(editorPick(texts, "Ngày kết thúc", "End date"), endDate)));

    // Times, each with its clear mark while set.
    auto timeControl = [&](bool start) -> QWidget * {
        // The outer lambda captures by reference since it is called only within this function. The
        // handlers inside it live as long as their buttons, so they capture self and start by
        // value.
        const std::optional<PromotionTime> &time = start ? m_form.startTime : m_form.endTime;
        auto *button = new EditorPickButton(time ? promotionTimeText(time) : QStringLiteral("—"), MarketingGlyph::clock,
                                            [self, start] {
                                                if (self)
                                                    self->pickTime(start);
                                            });
        button->setObjectName(start ? QStringLiteral("promotion-start-time") : QStringLiteral("promotion-end-time"));
        MarketingIconButton *clear = nullptr;
        // The clear button exists only while a time is set. It is the way back to an open time,
        // because dismissing the time picker changes nothing.
        if (time) {
            clear = new MarketingIconButton(MarketingGlyph::close, editorPick(texts, "Xoá giờ", "Clear time"), palette::muted,
                                            [self, start] {
                                                if (!self)
                                                    return;
                                                QMetaObject::invokeMethod(self, [self, start] {
                                                    if (!self)
                                                        return;
                                                    if (start)
                                                        self->setTimes(std::nullopt, self->m_form.endTime);
                                                    else
                                                        self->setTimes(self->m_form.startTime, std::nullopt);
                                                }, Qt::QueuedConnection);
                                            },
                                            14);
            clear->setObjectName(start ? QStringLiteral("promotion-start-time-clear")
                                       : QStringLiteral("promotion-end-time-clear"));
        }
        return captioned(start ? editorPick(texts, "Giờ bắt đầu", "Start time") : editorPick(texts, "Giờ kết thúc", "End time"),
                         button, clear);
    };
    column->addWidget(pair(timeControl(true), timeControl(false)));
    column->addWidget(editorHint(editorPick(
        texts, "Bỏ trống = cả ngày. Điền giờ để chạy theo khung giờ (vd Happy Hour 17:00–20:00).",
        "Leave empty = all day. Set hours to run only in that window (e.g. Happy Hour 17:00–20:00).")));

    // The rule controls, two by two.
    QList<QWidget *> controls;
    // The discount method goes in first, so for types that have one it stands to the left of the
    // first rule field. Changing it rebuilds the part, as the rule keys depend on the mode.
    if (hasDiscountMode(m_form.type)) {
        AppComboBox::Settings modeSettings;
        modeSettings.items = {{QStringLiteral("percent"), editorPick(texts, "Theo phần trăm (%)", "By percentage (%)")},
                              {QStringLiteral("amount"), editorPick(texts, "Theo số tiền", "By fixed amount")}};
        modeSettings.selected = m_form.mode;
        modeSettings.label = editorPick(texts, "Cách giảm", "Discount method");
        modeSettings.onChanged = [self](const QVariant &value) {
            if (self && value.isValid())
                QMetaObject::invokeMethod(self, [self, mode = value.toString()] {
                    if (self)
                        self->setMode(mode);
                }, Qt::QueuedConnection);
        };
        auto *mode = new AppComboBox(modeSettings);
        mode->setObjectName(QStringLiteral("promotion-mode"));
        controls.append(mode);
    }
    // Limits the characters and not the form of the number: letters, commas and a minus sign are
    // refused, while an empty text and "1.2.3" both match.
    static const QRegularExpression numberChars(QStringLiteral("[0-9.]*"));
    // The keys follow from type and mode, and each field starts with the text held under its key.
    // That is how typed values outlive a rebuild.
    for (const QString &key : promotionRuleKeys(m_form.type, m_form.mode)) {
        AppTextField::Settings field;
        field.label = ruleFieldLabel(texts, key);
        field.key = QStringLiteral("promotion-rule-") + key;
        field.text = m_form.ruleTexts.value(key);
        field.container = &m_container;
        // Rule fields come in three kinds: the voucher code is free text of up to 64 characters,
        // money takes digits only, and the other numbers take digits and dots through the
        // validator below.
        if (key == u"voucher_code")
            field.maxLength = 64;
        else if (isMoneyRuleKey(key))
            field.inputFormatters = {std::make_shared<DigitsOnlyInputFormatter>(false)};
        field.onChanged = [self, key](const QString &text) {
            if (self)
                self->m_form.ruleTexts.insert(key, text);
        };
        auto *edit = new AppTextField(field);
        if (!isMoneyRuleKey(key) && key != u"voucher_code" && edit->lineEdit()) {
            // The line edit is the validator's parent and takes it along when the field is
            // replaced.
            edit->lineEdit()->setValidator(new QRegularExpressionValidator(numberChars, edit->lineEdit()));
            edit->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        } else if (isMoneyRuleKey(key) && edit->lineEdit()) {
            edit->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        m_ruleFields.insert(key, edit);
        controls.append(edit);
    }
    // Two controls make a row. With a discount method and two rule fields there are three: the
    // first two share a row, and the third stands alone in the left half of the next.
    for (qsizetype i = 0; i < controls.size(); i += 2)
        column->addWidget(pair(controls.at(i), i + 1 < controls.size() ? controls.at(i + 1) : nullptr));
    if (m_form.type == u"BUY_X_GET_Y") {
        QLabel *hint = editorHint(editorPick(
            texts,
            "Khách cần có đủ (Mua + Tặng) món áp dụng trong giỏ mới được tặng Y món. VD: Mua 2 Tặng 1 = thêm 3 món, trả "
            "tiền 2 món.",
            "The customer needs (Buy + Get) units of an applicable product in the cart to get Y free. E.g. Buy 2 Get 1 "
            "= add 3, pay for 2."));
        hint->setObjectName(QStringLiteral("promotion-buy-get-hint"));
        column->addWidget(hint);
    }
    m_dynamicLayout->addWidget(holder);
    m_dynamic = holder;
    // Another type can make the form taller or shorter, so the dialog around it is told. While
    // buildCard constructs the form there is no dialog yet and this is skipped.
    if (DialogRoute *route = DialogRoute::enclosing(this))
        route->updateGeometry();
}

// The flow is a static function taking a QPointer by value. Its coroutine keeps that copy across
// the wait, so it can tell whether the form still exists when the answer comes.
void MarketingEventDialog::pickDate(bool start)
{
    runDetached([self = QPointer<MarketingEventDialog>(this), start]() { return pickDateFlow(self, start); },
                QStringLiteral("[marketing] pick a date"));
}

// Expects a live form on entry, as self is used without a test up to the co_await. After it, a
// closed form or a dismissed picker both end the flow with the dates unchanged.
QCoro::Task<> MarketingEventDialog::pickDateFlow(QPointer<MarketingEventDialog> self, bool start)
{
    // An open date starts the picker on today.
    const QDate held = start ? self->m_form.startDate : self->m_form.endDate;
    const QDate value = held.isValid() ? held : editorLocalToday();
    // The span holds the value being edited, so opening the picker never
    // moves a date the owner did not pick.
    const auto [first, last] = dateSpanFor(value);
    const QString title = start ? editorPick(self->m_texts, "Ngày bắt đầu", "Start date")
                                : editorPick(self->m_texts, "Ngày kết thúc", "End date");
    // Built before the co_await: GCC 12 may destroy the temporaries of a
    // co_await expression twice (here the optional title and last date).
    QCoro::Task<std::optional<QDate>> pick =
        showDatePickDialog(self.data(), self->m_texts, first, value, std::optional<QString>(title), std::optional<QDate>(last));
    const std::optional<QDate> picked = co_await pick;
    if (!self || !picked)
        co_return;
    // The date that was not picked is read from the form now, after the wait, so this passes on
    // its present value and not one from before the picker opened.
    if (start)
        self->setDates(*picked, self->m_form.endDate);
    else
        self->setDates(self->m_form.startDate, *picked);
}

void MarketingEventDialog::pickTime(bool start)
{
    runDetached([self = QPointer<MarketingEventDialog>(this), start]() { return pickTimeFlow(self, start); },
                QStringLiteral("[marketing] pick a time"));
}

// Works like pickDateFlow. An open time is handed on as such, and showTimePickDialog then chooses
// the hour it starts from.
QCoro::Task<> MarketingEventDialog::pickTimeFlow(QPointer<MarketingEventDialog> self, bool start)
{
    const std::optional<PromotionTime> current = start ? self->m_form.startTime : self->m_form.endTime;
    const QString title = start ? editorPick(self->m_texts, "Giờ bắt đầu", "Start time")
                                : editorPick(self->m_texts, "Giờ kết thúc", "End time");
    QCoro::Task<std::optional<PromotionTime>> pick = showTimePickDialog(self.data(), self->m_texts, current, title);
    const std::optional<PromotionTime> picked = co_await pick;
    // An empty result is a dismissed picker, not a cleared time, so the form keeps the time it
    // had.
    if (!self || !picked)
        co_return;
    if (start)
        self->setTimes(picked, self->m_form.endTime);
    else
        self->setTimes(self->m_form.startTime, picked);
}

// Shows the message, or hides the line again for std::nullopt. submitPromotion uses the second
// form to take away the message of an earlier attempt.
void MarketingEventDialog::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    // The line stands at the foot of a form that scrolls in most windows:
    // out of view, a refused "Tạo" would seem to do nothing.
    if (m_error)
        scrollIntoViewSoon(m_errorLabel);
}

void MarketingEventDialog::setSaving(bool saving)
{
    m_saving = saving;
    refreshSubmit();
}

// The one place that sets the buttons from m_saving and m_imageBusy; whoever changes either flag
// calls it. A running image blocks only submitting, while saving blocks cancelling as well.
void MarketingEventDialog::refreshSubmit()
{
    if (m_cancel)
        m_cancel->setEnabled(!m_saving);
    // The buttons belong to the dialog that buildCard makes around the form. Until it has set them
    // there is nothing to update.
    if (!m_submit)
        return;
    m_submit->setEnabled(!m_saving && !m_imageBusy);
    const QString label = m_form.isEdit() ? editorPick(m_texts, "Lưu", "Save") : editorPick(m_texts, "Tạo", "Create");
    // While saving, the ring takes the place of the text. The button's minimum width keeps it from
    // shrinking to nothing when the text goes.
    m_submit->setText(m_saving ? QString() : label);
    if (m_submitRing) {
        m_submitRing->setVisible(m_saving);
        // Centres the ring by hand, since it is a plain child of the button and in no layout. In a
        // button 96 px wide, a ring of 18 px stands at x = 39.
        m_submitRing->move((m_submit->width() - m_submitRing->width()) / 2, (m_submit->height() - m_submitRing->height()) / 2);
    }
}

// Serves both the submit button and the retry in the failure dialog. The first test drops a second
// call while a save is running, so one form doesn't send two at a time.
void MarketingEventDialog::submitPromotion()
{
    if (m_saving)
        return;
    // The check comes before setSaving, so a refused form keeps its buttons enabled and can be
    // corrected at once.
    if (const std::optional<QString> error = promotionFormError(m_texts, m_form)) {
        setError(error);
        return;
    }
    setSaving(true);
    setError(std::nullopt);
    // The request is built here, before any waiting. What is typed while the save runs changes
    // m_form but not the body being sent.
    const MarketingEventBody body = buildPromotionBody(m_form);
    const QPointer<MarketingEventDialog> self(this);
    ProviderContainer *c = &m_container;
    runDetached([self, c, body]() { return submitFlow(self, c, body); }, QStringLiteral("[marketing] save promotion"));
}

// Sends the body and shows the outcome. Everything needed after the wait is copied or shared
// first, because the form may be gone by then. The container comes as a bare pointer, so after the
// wait it may be used only once the alive token has been tested.
QCoro::Task<> MarketingEventDialog::submitFlow(QPointer<MarketingEventDialog> self, ProviderContainer *container,
                                               MarketingEventBody body)
{
    const AppLocalizations texts = self->m_texts;
    const QString storeId = container->read(currentStoreIdProvider);
    const std::shared_ptr<MarketingRepository> repository = container->read(marketingRepositoryProvider);
    // An id means an existing event is updated; without one a new event is created.
    const std::optional<QString> eventId = self->m_form.eventId;
    // Shared with the form, so another attempt from the same form passes runWithRequestId the same
    // holder.
    const std::shared_ptr<ClientRequestId> holder = self->m_requestId;
    // The editor may be gone when the answer comes (Escape while saving):
    // the outcome is then shown over the window the editor stood on.
    const DialogRoute *route = DialogRoute::enclosing(self);
    const QPointer<QWidget> window(route ? route->parentWidget() : self->window());
    const std::weak_ptr<bool> alive = container->aliveToken();
    std::optional<MarketingEvent> saved;
    std::exception_ptr failure;
    // C++ allows no co_await inside a catch handler, and the failure dialog has to be awaited. The
    // exception is therefore stored and dealt with after the block.
    try {
        if (eventId) {
            QCoro::Task<std::optional<MarketingEvent>> update = repository->updateMarketingEvent(storeId, *eventId, body);
            saved = co_await std::move(update);
        } else {
            // Captures the repository, store id and body by value, so the step does not depend on
            // the form and can be called with whatever request id it is given.
            auto step = [repository, storeId, body](QString requestId) {
                return repository->createMarketingEvent(storeId, body, requestId);
            };
            QCoro::Task<std::optional<MarketingEvent>> create = runWithRequestId(step, holder);
            saved = co_await std::move(create);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // With the container gone there is no list left to refresh and its pointer must not be
        // used, so the flow ends without a message.
        if (alive.expired())
            co_return;
        // The list shows the saved values at once; its reload follows.
        if (saved)
            container->notifier(marketingSavedEventsProvider).remember(storeId, *saved);
        container->invalidate(marketingEventsProvider);
        // The list has been refreshed by now whether or not the editor is still up. Only the
        // confirmation needs a widget to stand on, and it is left out when there is none.
        QWidget *over = outcomeHost(self.data(), window.data());
        if (!over)
            co_return;
        // The editor closes only after the confirmation has been closed. m_saving stays set on
        // this path, so the buttons remain disabled and the same form can't be sent again
        // meanwhile.
        QCoro::Task<> confirmed = showSuccessDialog(over, texts);
        co_await confirmed;
        if (self)
            closeRouteOf(self);
        co_return;
    }
    qCDebug(lcMarketing).noquote() << "[marketing] lưu khuyến mãi thất bại";
    // Offers a retry only when the editor is still up. If it is closing or gone, the message
    // appears over the window, or not at all if that has gone too.
    if (!self || outcomeHost(self.data(), window.data()) != self.data()) {
        // Without its form there is nothing to try again from.
        if (window) {
            QCoro::Task<> shown = showResultDialog(window.data(), texts, false, friendlyError(failure, texts));
            co_await shown;
        }
        co_return;
    }
    // Must come before the retry can run, because submitPromotion returns at once while m_saving
    // is set. It also gives the owner the buttons back for correcting the form.
    self->setSaving(false);
    std::function<void()> retry = [self] {
        if (self)
            self->submitPromotion();
    };
    QCoro::Task<> shown = showResultDialog(self.data(), texts, false, friendlyError(failure, texts), std::move(retry));
    co_await shown;
}

// Puts the form and its two buttons into one dialog. The order matters: the form is made first,
// then the buttons whose handlers point to it, then the form receives the buttons, and
// refreshSubmit brings them in line with its state.
QWidget *MarketingEventDialog::buildCard(ProviderContainer &container, std::optional<MarketingEvent> event)
{
    const AppLocalizations texts = appTextsOf(container);
    // Read before the event is moved into the form below; afterwards event no longer holds a value
    // to rely on.
    const bool edit = event.has_value();
    auto *body = new MarketingEventDialog(container, std::move(event));
    const QPointer<MarketingEventDialog> self(body);
    auto *cancel = new SecondaryButton(editorPick(texts, "Huỷ", "Cancel"), [self] {
        // Tests m_saving itself as well, so the handler refuses during a save and does not rely on
        // the button being disabled.
        if (self && !self->m_saving)
            closeRouteOf(self);
    });
    cancel->setObjectName(QStringLiteral("promotion-cancel"));
    auto *submit = new PrimaryButton(edit ? editorPick(texts, "Lưu", "Save") : editorPick(texts, "Tạo", "Create"), [self] {
        if (self)
            self->submitPromotion();
    });
    submit->setObjectName(QStringLiteral("promotion-submit"));
    submit->setMinimumWidth(96);
    // A child of the submit button, so it is drawn on top of it and goes away with it.
    // refreshSubmit shows and places it.
    auto *ring = new ProgressRing(18, 2.2, palette::white, 1400, submit);
    ring->setObjectName(QStringLiteral("promotion-submit-ring"));
    ring->hide();
    body->m_cancel = cancel;
    body->m_submit = submit;
    body->m_submitRing = ring;
    body->refreshSubmit();
    AppDialog::Settings settings;
    settings.title = edit ? editorPick(texts, "Sửa khuyến mãi", "Edit promotion")
                          : editorPick(texts, "Tạo khuyến mãi", "Create promotion");
    settings.content = body;
    settings.actions = {cancel, submit};
    settings.maxWidth = 608;
    settings.fit = AppDialogFit::scroll;
    auto *dialog = new AppDialog(settings);
    dialog->setObjectName(QStringLiteral("promotion-dialog"));
    return dialog;
}

// One list for the whole process, made at the first call. The pickers get a reference to it, so
// those opened later follow the same list, and a retry reloads that one. promotionCategoryOptions
// works the same way.
HandedList<MultiSelectOption> &promotionItemOptions()
{
    static HandedList<MultiSelectOption> list;
    return list;
}

HandedList<MultiSelectOption> &promotionCategoryOptions()
{
    static HandedList<MultiSelectOption> list;
    return list;
}

// Finishes when the editor has closed, and passes on no result: a saved event reaches the list
// through the container. The builder holds its own copy of the event but only a pointer to the
// container, which has to outlive the dialog.
QCoro::Task<> showMarketingEventDialog(QWidget *context, ProviderContainer &container, std::optional<MarketingEvent> event)
{
    ProviderContainer *c = &container;
    DialogBuilder builder = [c, event](DialogRoute &) { return MarketingEventDialog::buildCard(*c, event); };
    // Built before the co_await: GCC 12 may destroy the temporaries of a
    // co_await expression twice (here the builder holding the event).
    QCoro::Task<QVariant> shown = showAppDialog(context, std::move(builder));
    co_await shown;
}

// Returns the chosen time, or std::nullopt when the dialog closes without one. Texts and title are
// taken by value, since the coroutine keeps its own copies while it waits.
QCoro::Task<std::optional<PromotionTime>> showTimePickDialog(QWidget *context, AppLocalizations texts,
                                                             std::optional<PromotionTime> initial, QString title)
{
    // The picker starts at 17:00 when no time is set or the held one is no valid clock time. Hour
    // 24, for instance, fails the test and gives 17:00, while 9:30 is kept.
    QTime start(17, 0);
    if (initial && QTime::isValid(initial->hour, initial->minute, 0))
        start = QTime(initial->hour, initial->minute);
    DialogBuilder builder = [texts, start, title](DialogRoute &route) -> QWidget * {
        auto *picker = new QTimeEdit(start);
        picker->setObjectName(QStringLiteral("promotion-time-picker"));
        picker->setDisplayFormat(QStringLiteral("hh:mm AP"));
        picker->setFont(appFont(16, 500));
        picker->setMinimumHeight(44);
        auto *cancel = new SecondaryButton(editorPick(texts, "Huỷ", "Cancel"), [&route] { route.dismiss(); });
        cancel->setObjectName(QStringLiteral("promotion-time-cancel"));
        // Only this button hands back a time. The value goes through a QVariant, which the check
        // after the wait unpacks again.
        auto *choose = new PrimaryButton(editorPick(texts, "Chọn", "Select"), [&route, picker] {
            route.closeWith(QVariant::fromValue(picker->time()));
        });
        choose->setObjectName(QStringLiteral("promotion-time-select"));
        AppDialog::Settings settings;
        settings.title = title;
        settings.content = picker;
        settings.actions = {cancel, choose};
        settings.maxWidth = 368;
        settings.maxHeight = 756;
        auto *dialog = new AppDialog(settings);
        dialog->setObjectName(QStringLiteral("promotion-time-dialog"));
        return dialog;
    };
    QCoro::Task<QVariant> shown = showAppDialog(context, std::move(builder));
    const QVariant value = co_await shown;
    if (!value.isValid() || !value.canConvert<QTime>())
        co_return std::nullopt;
    const QTime picked = value.toTime();
    // The picker shows a 12-hour clock, but QTime counts hours from 0 to 23: 05:30 PM becomes {17,
    // 30}.
    co_return PromotionTime{picked.hour(), picked.minute()};
}

}  // namespace quoven
