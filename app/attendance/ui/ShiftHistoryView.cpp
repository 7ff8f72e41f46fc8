#include "attendance/ui/ShiftHistoryView.h"

#include "attendance/AttendanceHistory.h"
#include "attendance/ShiftOutcome.h"

#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/ChoicePill.h"
#include "ui/EmptyState.h"
#include "ui/FieldFrame.h"
#include "ui/Folding.h"
#include "ui/Format.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/SearchField.h"
#include "ui/StatusChip.h"
#include "ui/WrapLayout.h"
#include "ui/dates/DateRangeBar.h"
#include "ui/dates/StoreTime.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quoven {

namespace {

constexpr int kHistoryTableFrom = 600;
constexpr int kHistoryInOutFrom = 900;
constexpr int kHistoryMaxSpanDays = 62;

enum class HistoryLayout { cards, table, wideTable };

HistoryLayout historyLayoutFor(int windowWidth)
{
    if (windowWidth >= kHistoryInOutFrom)
        return HistoryLayout::wideTable;
    return windowWidth >= kHistoryTableFrom ? HistoryLayout::table : HistoryLayout::cards;
}

QLabel *historyText(const QString &text, const QFont &font, const QColor &colour, const QString &name)
{
    QLabel *label = plainLabel(text, 13, 400, colour);
    label->setFont(font);
    label->setObjectName(name);
    return label;
}

QLabel *historyWrapped(const QString &text, const QColor &colour, const QString &name)
{
    QLabel *label = wrappedLabel(text, appFont(12), colour);
    label->setObjectName(name);
    // At most two lines.
    label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * 2 + 2);
    return label;
}

// The device line of a capped shift and the review note, where they apply.
void addHistoryNotes(QVBoxLayout *column, const AppLocalizations &texts, const AttendanceRecord &record)
{
    if (isCapAutoClosed(record))
        column->addWidget(historyWrapped(
            pickText(texts,
                     QStringLiteral("Tự đóng vì ca vẫn còn mở trên một thiết bị — giờ ra theo thao tác cuối"),
                     QStringLiteral("Auto-closed because the shift was still open on a device — clock-out set from "
                                    "the last action")),
            palette::muted, QStringLiteral("history-auto-closed-cap")));
    const QString note = shiftReviewNote(record);
    if (!note.isEmpty())
        column->addWidget(historyWrapped(
            note, shiftOutcomeOf(record) == ShiftOutcome::rejected ? palette::errorText : palette::muted,
            QStringLiteral("historyReviewNote")));
}

StatusChip *historyChip(const AppLocalizations &texts, const AttendanceRecord &record)
{
    const ShiftOutcomeFace face = shiftOutcomeFace(texts, shiftOutcomeOf(record));
    auto *chip = new StatusChip(face.text, face.tone);
    chip->setObjectName(QStringLiteral("historyOutcome"));
    return chip;
}

QWidget *historyTableRow(const AppLocalizations &texts, const AttendanceRecord &record, bool wide)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("historyRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 10, 8, 10);
    line->setSpacing(12);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    auto *name = new ElidedLabel(record.staffName, appFont(14, 600), palette::ink);
    name->setObjectName(QStringLiteral("historyName"));
    left->addWidget(name);
    const QString date = formatDateOrDash(record.workDate);
    auto *sub = new ElidedLabel(wide ? date : date + QStringLiteral(" · ") + shiftInOutText(record), appFont(12),
                                palette::muted);
    sub->setObjectName(QStringLiteral("historySub"));
    left->addWidget(sub);
    addHistoryNotes(left, texts, record);
    line->addLayout(left, 1);
    if (wide) {
        QLabel *inOut = historyText(shiftInOutText(record), appFont(13), palette::ink, QStringLiteral("historyInOut"));
        inOut->setFixedWidth(130);
        line->addWidget(inOut, 0, Qt::AlignVCenter);
    }
    QLabel *hours =
        historyText(workedDurationText(record, texts), appFont(13, 600), palette::ink, QStringLiteral("historyHours"));
    hours->setFixedWidth(70);
    hours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(hours, 0, Qt::AlignVCenter);
    auto *chipBox = new QWidget;
    chipBox->setFixedWidth(120);
    auto *chipLine = new QHBoxLayout(chipBox);
    chipLine->setContentsMargins(0, 0, 0, 0);
    chipLine->addStretch(1);
    chipLine->addWidget(historyChip(texts, record));
    line->addWidget(chipBox, 0, Qt::AlignVCenter);
    return row;
}

QWidget *historyHeader(const AppLocalizations &texts, bool wide)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("historyHeader"));
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(12);
    const QFont font = appFont(12, 700);
    line->addWidget(historyText(pickText(texts, QStringLiteral("Nhân viên"), QStringLiteral("Employee")), font,
                                palette::muted, QStringLiteral("historyHeadEmployee")),
                    1);
    if (wide) {
        QLabel *inOut = historyText(pickText(texts, QStringLiteral("Giờ vào – ra"), QStringLiteral("In – out")), font,
                                    palette::muted, QStringLiteral("historyHeadInOut"));
        inOut->setFixedWidth(130);
        line->addWidget(inOut);
    }
    QLabel *hours = historyText(pickText(texts, QStringLiteral("Giờ công"), QStringLiteral("Hours")), font,
                                palette::muted, QStringLiteral("historyHeadHours"));
    hours->setFixedWidth(70);
    hours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(hours);
    QLabel *status = historyText(pickText(texts, QStringLiteral("Trạng thái"), QStringLiteral("Status")), font,
                                 palette::muted, QStringLiteral("historyHeadStatus"));
    status->setFixedWidth(120);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(status);
    return header;
}

QWidget *historyCard(const AppLocalizations &texts, const AttendanceRecord &record)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    auto *name = new ElidedLabel(record.staffName, appFont(14, 600), palette::ink);
    name->setObjectName(QStringLiteral("historyName"));
    top->addWidget(name, 1);
    top->addWidget(historyChip(texts, record));
    column->addLayout(top);
    auto *second = new QHBoxLayout;
    auto *sub = new ElidedLabel(formatDateOrDash(record.workDate) + QStringLiteral(" · ") + shiftInOutText(record),
                                appFont(12), palette::muted);
    sub->setObjectName(QStringLiteral("historySub"));
    second->addWidget(sub, 1);
    second->addWidget(
        historyText(workedDurationText(record, texts), appFont(13, 600), palette::ink, QStringLiteral("historyHours")));
    column->addLayout(second);
    addHistoryNotes(column, texts, record);
    auto *card = new AppCard(body, {14, 12, 14, 12});
    card->setObjectName(QStringLiteral("historyCard"));
    return card;
}

}  // namespace

// The data face of one range: shows the records the filters keep, and lays
// them out again when the window crosses 600 or 900.
class ShiftHistoryBody final : public QWidget
{
public:
    ShiftHistoryBody(AppLocalizations texts, QList<AttendanceRecord> records, QString search, bool autoOnly)
        : m_texts(std::move(texts))
        , m_records(std::move(records))
        , m_search(std::move(search))
        , m_autoOnly(autoOnly)
    {
        setObjectName(QStringLiteral("historyBody"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        rebuild();
    }

    void setFilter(const QString &search, bool autoOnly)
    {
        if (search == m_search && autoOnly == m_autoOnly)
            return;
        m_search = search;
        m_autoOnly = autoOnly;
        rebuild();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (historyLayoutFor(screenWidthOf(this)) != m_shown)
            rebuild();
    }

private:
    void rebuild()
    {
        const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
        clearLayoutWidgets(m_layout);
        m_scroll = nullptr;
        m_shown = historyLayoutFor(screenWidthOf(this));
        const QList<AttendanceRecord> shown = filterShiftHistory(m_records, m_search, m_autoOnly);
        if (shown.isEmpty()) {
            auto *empty = new EmptyState(
                m_autoOnly ? pickText(m_texts,
                                      QStringLiteral("Không có ca tự đóng nào đang chờ nhân viên khai giờ ra trong "
                                                     "khoảng này."),
                                      QStringLiteral("No auto-closed shifts are waiting for an employee clock-out "
                                                     "claim in this range."))
                           : pickText(m_texts, QStringLiteral("Chưa có ca nào trong khoảng này."),
                                      QStringLiteral("No shifts in this range.")));
            empty->setObjectName(QStringLiteral("historyEmpty"));
            m_layout->addWidget(empty);
            return;
        }
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 16);
        if (m_shown == HistoryLayout::cards) {
            column->setSpacing(8);
            for (const AttendanceRecord &record : shown)
                column->addWidget(historyCard(m_texts, record));
        } else {
            const bool wide = m_shown == HistoryLayout::wideTable;
            column->setSpacing(0);
            column->addWidget(historyHeader(m_texts, wide));
            for (const AttendanceRecord &record : shown) {
                auto *rule = new QFrame;
                rule->setFrameShape(QFrame::HLine);
                rule->setFixedHeight(1);
                rule->setStyleSheet(QStringLiteral("background:#E4ECEA;border:none;"));
                column->addWidget(rule);
                column->addWidget(historyTableRow(m_texts, record, wide));
            }
        }
        column->addStretch(1);
        m_scroll = plainVerticalScroll(content, QStringLiteral("historyScroll"));
        m_layout->addWidget(m_scroll);
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }

    AppLocalizations m_texts;
    QList<AttendanceRecord> m_records;
    QString m_search;
    bool m_autoOnly;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QScrollArea> m_scroll;
    HistoryLayout m_shown = HistoryLayout::wideTable;
};

ShiftHistoryView::ShiftHistoryView(ProviderContainer &container, const StateProvider<QString> *searchText,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_sharedSearch(searchText)
    , m_from(formatQueryDate(storeToday()))
    , m_to(m_from)
{
    setObjectName(QStringLiteral("shiftHistoryView"));
    const AppLocalizations texts = appTextsOf(container);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *top = new QWidget;
    auto *wrap = new WrapLayout(8, top);
    m_rangeBar = pageRangeBar(container, this, m_from, m_to, QStringLiteral("historyRange"), kHistoryMaxSpanDays);
    wrap->addWidget(m_rangeBar);
    const QPointer<ShiftHistoryView> self(this);
    m_autoPill = new ChoicePill(pickText(texts, QStringLiteral("Tự đóng, chờ khai"),
                                         QStringLiteral("Auto-closed, awaiting claim")),
                                false, [self] {
                                    if (self)
                                        self->setAutoClosedOnly(!self->m_autoClosedOnly);
                                });
    m_autoPill->setObjectName(QStringLiteral("history-auto-closed-pending"));
    wrap->addWidget(m_autoPill);
    column->addWidget(top);
    SearchField::Settings field;
    field.placeholder = pickText(texts, QStringLiteral("Tìm theo tên nhân viên"), QStringLiteral("Search by employee name"));
    field.onChanged = [self](const QString &text) {
        if (!self)
            return;
        self->m_localSearch = foldVietnamese(text.trimmed());
        self->filterChanged();
    };
    m_field = new SearchField(std::move(field));
    m_field->setObjectName(QStringLiteral("historySearch"));
    column->addWidget(m_field);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_list, 1);
    if (m_sharedSearch) {
        watch(this, container, *m_sharedSearch, [self](const QString &text) {
            if (!self)
                return;
            self->m_sharedFolded = foldVietnamese(text.trimmed());
            self->filterChanged();
        });
    }
    m_wide = screenWidthOf(this) >= kHistoryTableFrom;
    m_field->setVisible(!m_wide);
    rebuildList();
}

QString ShiftHistoryView::searchText() const
{
    return m_wide ? m_sharedFolded : m_localSearch;
}

void ShiftHistoryView::setRange(const QString &from, const QString &to)
{
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    m_rangeBar->setRange(from, to);
    rebuildList();
}

void ShiftHistoryView::setAutoClosedOnly(bool on)
{
    if (on == m_autoClosedOnly)
        return;
    m_autoClosedOnly = on;
    m_autoPill->setSelected(on);
    filterChanged();
}

void ShiftHistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = screenWidthOf(this) >= kHistoryTableFrom;
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_field->setVisible(!wide);
    filterChanged();
}

void ShiftHistoryView::filterChanged()
{
    // The filters change only what is shown: nothing reloads.
    if (m_body)
        m_body->setFilter(searchText(), m_autoClosedOnly);
}

void ShiftHistoryView::rebuildList()
{
    clearLayoutWidgets(m_list);
    const QString key = m_from + u'|' + m_to;
    ProviderContainer *c = &m_container;
    const AppLocalizations texts = appTextsOf(m_container);
    AsyncViewSettings settings =
        friendlyAsyncSettings(texts, [c, key] { c->invalidate(attendanceHistoryProvider(key)); });
    settings.errorText = [texts](const std::exception_ptr &error) -> std::optional<QString> {
        return shiftHistoryErrorText(error, texts);
    };
    const QPointer<ShiftHistoryView> self(this);
    auto *view = new AsyncValueView<QList<AttendanceRecord>>(
        [self, texts](const QList<AttendanceRecord> &records, bool) -> QWidget * {
            auto *body = new ShiftHistoryBody(texts, records, self ? self->searchText() : QString(),
                                              self && self->m_autoClosedOnly);
            if (self)
                self->m_body = body;
            return body;
        },
        std::move(settings));
    view->setObjectName(QStringLiteral("historyView"));
    m_list->addWidget(view, 1);
    bindAsyncValue(view, m_container, attendanceHistoryProvider(key));
}

}  // namespace quoven
