/*
 * Builds the two dialogs of the signature block, one that picks a dish and one that picks how long
 * it stays pinned. Each show function is a coroutine that hands a builder to showAppDialogAs and
 * returns what the dialog route was closed with: a dish id, or an end day as text. The picker
 * reruns its filter and rebuilds its rows whenever the folded query changes. The pin dialog keeps
 * one string as its whole state, and every change goes through setValue(), so the pills and the
 * result line follow it. Both dialog bodies hold a reference to their route, which must outlive
 * them.
 */
#include "menu/ui/SignatureDialogs.h"

#include "menu/MenuItemsFilter.h"
#include "ui/AppDialog.h"
#include "ui/Buttons.h"
#include "ui/ChoicePill.h"
#include "ui/CoverPicture.h"
#include "ui/DialogListPlace.h"
#include "ui/Dialogs.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/Layout.h"
#include "ui/NamedIcons.h"
#include "ui/PressScaleButton.h"
#include "ui/SearchField.h"
#include "ui/VirtualTileGrid.h"
#include "ui/dates/DatePickDialog.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace quoven {

namespace {

// One dish of the picker: picture, name, category and a plus sign.
class SignaturePickRow final : public PressScaleButton
{
public:
    explicit SignaturePickRow(std::function<void()> onPressed)
    {
        setClickCursor(true);
        setFixedHeight(60);
        setOnPressed(std::move(onPressed));
        // The hover fill depends on the interaction state, so a state change has to ask for a
        // repaint.
        connect(this, &PressScaleButton::statesChanged, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The row paints only its hover fill; the picture, texts and plus sign are child widgets
        // that draw themselves above it.
        if (!states().testFlag(InteractionState::hovered))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::hoverFill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

class SignaturePlusSign final : public QWidget
{
public:
    // Transparent to the mouse, so a press on the sign reaches the row beneath it, which holds the
    // click action.
    SignaturePlusSign() { setFixedSize(22, 22); setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette::brandTeal, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(11, 4), QPointF(11, 18));
        p.drawLine(QPointF(4, 11), QPointF(18, 11));
    }
};

// Vietnamese has one form for every count, English needs a singular: 1 gives "1 day", 7 gives "7
// days".
QString pinDayLabel(const AppLocalizations &t, int days)
{
    return pickText(t, QString::number(days) + QStringLiteral(" ngày"),
                    days == 1 ? QStringLiteral("1 day") : QString::number(days) + QStringLiteral(" days"));
}

}  // namespace

QString signaturePictureAddress(const QString &imageUrl)
{
    // Trimming serves the test only: an address of blanks counts as missing, while any other
    // address is passed on untrimmed.
    return imageUrl.trimmed().isEmpty() ? QStringLiteral("none:") : imageUrl;
}

// Sets up the search field and an empty scroll area once; the rows come from rebuild(), which
// later queries call again without touching the frame around them.
SignatureItemPicker::SignatureItemPicker(DialogRoute &route, AppLocalizations texts, QList<MenuItem> items,
                                         QHash<QString, QString> categoryNames, QWidget *parent)
    : QWidget(parent)
    , m_route(route)
    , m_texts(std::move(texts))
    , m_items(std::move(items))
    , m_categoryNames(std::move(categoryNames))
{
    setObjectName(QStringLiteral("signature-item-picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    SearchField::Settings search;
    search.placeholder = pickText(m_texts, QStringLiteral("Tìm kiếm..."), QStringLiteral("Search..."));
    search.onChanged = [this](const QString &text) { setQueryText(text); };
    auto *field = new SearchField(search);
    field->setObjectName(QStringLiteral("signature-picker-search"));
    column->addWidget(field);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("signature-picker-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listBox = new QWidget;
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    scroll->setWidget(m_listBox);
    // Over half the window, however few dishes the search leaves; a short
    // window takes it down to three rather than cutting the card.
    const QWidget *window = route.parentWidget() ? route.parentWidget()->window() : nullptr;
    // With no parent window to measure, 720 stands in. The wanted list height is 55% of the
    // window, held to 280 … 460: 720 gives 396, 900 would give 495 and is cut to 460, 480 would
    // give 264 and is raised to 280.
    const int windowHeight = window ? window->height() : 720;
    auto *place = new DialogListPlace(std::clamp(int(windowHeight * 0.55), 280, 460), 180);
    fillWithChild(place, scroll);
    column->addWidget(place, 1);
    // Comes last because rebuild() adds its rows to m_listLayout, which must exist by then.
    rebuild();
}

void SignatureItemPicker::setQueryText(const QString &typed)
{
    // The query is trimmed and folded here, once, so m_query is kept in the form that rebuild()
    // hands to the filter.
    const QString query = foldVietnamese(typed.trimmed());
    // Typing a trailing blank leaves the folded query as it was, and the rows then stay as they
    // are. The m_listContent test lets the call through when no list is standing.
    if (query == m_query && m_listContent)
        return;
    m_query = query;
    rebuild();
}

// Replaces the whole list: filters m_items afresh, builds a new content widget with one row per
// dish, or an empty state, and remembers it in m_listContent for the next round.
void SignatureItemPicker::rebuild()
{
    m_shown = filterMenuItems(m_items, QString(), m_query, m_categoryNames);
    // The old rows are freed later by the event loop, not at once, so code still running in one of
    // them does not lose its widget.
    if (m_listContent)
        m_listContent->deleteLater();
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    if (m_shown.isEmpty()) {
        // An empty result without a query means there was no dish to offer; with a query it means
        // that nothing matched, and the text says which.
        const QString message = m_query.isEmpty()
                                    ? pickText(m_texts, QStringLiteral("Chưa có món nào"),
                                               QStringLiteral("No menu items yet"))
                                    : pickText(m_texts, QStringLiteral("Không tìm thấy kết quả"),
                                               QStringLiteral("No results found"));
        auto *empty = new EmptyState(message, AppIcon::search, true);
        empty->setObjectName(QStringLiteral("signature-picker-empty"));
        rows->addWidget(empty);
    }
    DialogRoute *route = &m_route;
    for (const MenuItem &item : m_shown) {
        const QString id = item.id;
        // The press handler holds copies of the route pointer and the id, not a reference to the
        // item, because m_shown is replaced by the next rebuild.
        auto *row = new SignaturePickRow([route, id] { route->closeWith(id); });
        row->setObjectName(QStringLiteral("chon-mon-") + item.id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(12);
        auto *picture = new CoverPicture(signaturePictureAddress(item.imageUrl), item.name, 8, 14);
        picture->setFixedSize(40, 40);
        // The picture and labels let the mouse through, so the whole row is one press target.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(picture);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = plainLabel(item.name, 14, 600, palette::ink);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        // An unknown category id yields an empty string, and the second text line is then left out
        // rather than shown blank.
        const QString category = m_categoryNames.value(item.categoryId);
        if (!category.isEmpty()) {
            QLabel *sub = plainLabel(category, 12, 400, palette::muted);
            sub->setObjectName(QStringLiteral("chon-mon-danh-muc"));
            sub->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(sub);
        }
        line->addLayout(texts, 1);
        line->addWidget(new SignaturePlusSign);
        rows->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading its rows.
    rows->addStretch(1);
    m_listLayout->addWidget(content);
    m_listContent = content;
}

QCoro::Task<std::optional<QString>> showSignatureItemPicker(QWidget *context, AppLocalizations texts,
                                                            QList<MenuItem> items,
                                                            QHash<QString, QString> categoryNames)
{
    // The builder captures copies of its inputs and gives them to the picker, so it does not lean
    // on the coroutine's parameters.
    const DialogBuilder build = [texts, items, categoryNames](DialogRoute &route) -> QWidget * {
        AppDialog::Settings s;
        s.title = pickText(texts, QStringLiteral("Thêm món đặc trưng"), QStringLiteral("Add signature item"));
        s.content = new SignatureItemPicker(route, texts, items, categoryNames);
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [r = &route] { r->dismiss(); });
        cancel->setObjectName(QStringLiteral("signature-picker-cancel"));
        cancel->setBodyHeight(40);
        s.actions = {cancel};
        s.maxWidth = 480;
        s.maxHeight = 620;
        s.fit = AppDialogFit::fill;
        return new AppDialog(s);
    };
    QCoro::Task<std::optional<QString>> shown = showAppDialogAs<QString>(context, build);
    std::optional<QString> chosen = co_await shown;
    co_return chosen;
}

// Today itself counts as the first day, hence the minus one: with today the 10th, 7 days ends on
// the 16th.
QString pinDaysValue(int days, const QDate &today)
{
    return formatQueryDate(today.addDays(days - 1));
}

// Creates the pills and the result label, then lets refresh() select and fill them, so the opening
// state and later changes take the same path.
PinDishDialog::PinDishDialog(DialogRoute &route, AppLocalizations texts, QString, QString current, QWidget *parent)
    : QWidget(parent)
    , m_route(route)
    , m_texts(std::move(texts))
    , m_value(std::move(current))
{
    setObjectName(QStringLiteral("pin-dish-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto *pills = new WrapRow(8, 8);
    for (int days : {7, 14, 30}) {
        // The end day is worked out when the pill is pressed, not when it is built, so a dialog
        // left open past midnight counts from the new day.
        auto *pill = new ChoicePill(pinDayLabel(m_texts, days), false, [this, days] {
            setValue(pinDaysValue(days, storeToday()));
        });
        pill->setObjectName(QStringLiteral("han-") + QString::number(days));
        pills->addWidget(pill);
        // The day count is kept beside its pill so that refresh() can work out which value the
        // pill stands for.
        m_dayPills.append({pill, days});
    }
    auto *noEnd = new ChoicePill(pickText(m_texts, QStringLiteral("Không thời hạn"), QStringLiteral("No end date")),
                                   false, [this] { setValue(QString()); });
    noEnd->setObjectName(QStringLiteral("han-vo-han"));
    pills->addWidget(noEnd);
    m_dayPills.append({noEnd, std::nullopt});
    // Kept out of m_dayPills because it has no value of its own: it is selected only when no other
    // pill matches.
    m_pickPill = new ChoicePill(pickText(m_texts, QStringLiteral("Chọn ngày…"), QStringLiteral("Pick a date…")), false,
                                [this] { pickDate(); });
    m_pickPill->setObjectName(QStringLiteral("han-chon-ngay"));
    pills->addWidget(m_pickPill);
    column->addWidget(pills);
    QLabel *result = plainLabel(QString(), 14, 700, palette::ink);
    result->setObjectName(QStringLiteral("han-ket-qua"));
    m_result = result;
    column->addWidget(result);
    refresh();
}

// Takes any text as it comes, with no check of range or format; "" means no end date.
void PinDishDialog::setValue(const QString &value)
{
    m_value = value;
    refresh();
}

void PinDishDialog::refresh()
{
    // Read once, so that all pills are compared against the same day even if midnight falls during
    // the loop.
    const QDate today = storeToday();
    bool preset = m_value.isEmpty();
    for (const auto &[pill, days] : m_dayPills) {
        // Selection compares end days, not the pill once pressed. A dish pinned for 14 days on the
        // 3rd ends on the 16th; opened on the 10th, its dialog selects the 7-day pill, since 10 +
        // 6 is also 16.
        const bool selected = days ? m_value == pinDaysValue(*days, today) : m_value.isEmpty();
        preset = preset || selected;
        pill->setSelected(selected);
    }
    // A value that matches none of the presets can only be shown as a day from the calendar.
    m_pickPill->setSelected(!preset);
    QString line;
    if (m_value.isEmpty()) {
        line = pickText(m_texts, QStringLiteral("Không thời hạn"), QStringLiteral("No end date"));
    } else {
        // A value that does not parse as a day is shown as it stands, so the line is not left
        // without its end.
        const QDate day = parseQueryDate(m_value);
        line = pickText(m_texts, QStringLiteral("tới hết "), QStringLiteral("through ")) +
               (day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : m_value);
    }
    // m_result is declared as a plain QWidget but is set once, in the constructor, to a QLabel,
    // which makes this cast valid.
    static_cast<QLabel *>(m_result)->setText(line);
}

QDate PinDishDialog::firstDay() const
{
    return storeToday();
}

QDate PinDishDialog::lastDay() const
{
    return storeToday().addDays(366);
}

QDate PinDishDialog::calendarStartDay() const
{
    const QDate day = parseQueryDate(m_value);
    // Without a valid day the calendar opens on today + 6, the same end day the 7-day pill gives.
    return day.isValid() ? day : storeToday().addDays(6);
}

namespace {
// Parameters, not lambda captures: they live in the coroutine's own frame.
QCoro::Task<> pinDialogPickDate(QPointer<PinDishDialog> dialog, AppLocalizations texts, QDate first, QDate start,
                                QDate last)
{
    QCoro::Task<std::optional<QDate>> asked = showDatePickDialog(dialog, texts, first, start, std::nullopt, last);
    const std::optional<QDate> day = co_await asked;
    // No day means the calendar was cancelled, and the value stays. The pointer is tested again
    // because the pin dialog may have closed during the wait.
    if (day && dialog)
        dialog->setValue(formatQueryDate(*day));
}
}  // namespace

void PinDishDialog::pickDate()
{
    // Dropping the QCoro task does not stop the coroutine, which runs on by itself; that is why it
    // watches the dialog through a QPointer.
    [[maybe_unused]] QCoro::Task<> task =
        pinDialogPickDate(QPointer<PinDishDialog>(this), m_texts, firstDay(), calendarStartDay(), lastDay());
}

QCoro::Task<std::optional<QString>> showPinDialog(QWidget *context, AppLocalizations texts, QString name,
                                                  std::optional<QString> current)
{
    // A missing end and an empty one both become "", so either way the dialog opens with "No end
    // date" selected.
    const QString value = current.value_or(QString());
    const DialogBuilder build = [texts, name, value](DialogRoute &route) -> QWidget * {
        AppDialog::Settings s;
        s.title = pickText(texts, QStringLiteral("Ghim “") + name + QStringLiteral("”"),
                           QStringLiteral("Pin “") + name + QStringLiteral("”"));
        auto *body = new PinDishDialog(route, texts, name, value);
        s.content = body;
        auto *cancel = new SecondaryButton(pickText(texts, QStringLiteral("Huỷ"), QStringLiteral("Cancel")),
                                           [r = &route] { r->dismiss(); });
        cancel->setObjectName(QStringLiteral("han-huy"));
        QPointer<PinDishDialog> held(body);
        auto *pin = new AccentButton(pickText(texts, QStringLiteral("Ghim"), QStringLiteral("Pin")),
                                     [r = &route, held] {
                                         // The value is read at the moment of the press, so it
                                         // includes the last change made in the dialog.
                                         if (held)
                                             r->closeWith(held->value());
                                     });
        pin->setObjectName(QStringLiteral("han-xac-nhan"));
        s.actions = {cancel, pin};
        s.maxWidth = 368;
        s.maxHeight = 756;
        return new AppDialog(s);
    };
    QCoro::Task<std::optional<QString>> shown = showAppDialogAs<QString>(context, build);
    std::optional<QString> chosen = co_await shown;
    // Callers must tell none from "": none means cancelled and nothing changes, "" is an answer
    // and means no end date.
    co_return chosen;
}

}  // namespace quoven
