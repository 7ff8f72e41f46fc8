/*
 * Draws the staff performance of a date range as a scrolling list of cards. The view keeps the
 * range and, whenever it changes, replaces its one child with a fresh async view bound to the
 * provider of that range. When data arrives, the async view calls performanceList, which sorts the
 * employees and builds a card for each through performanceRow, criterionGroup and criterionLine.
 * These builders hold no state: they turn a summary and the texts into widgets. The score,
 * coverage and criterion texts are separate functions outside the anonymous namespace, so other
 * code can call them too.
 */
#include "payroll/ui/PerformanceView.h"

#include "ui/AppCard.h"
#include "ui/AsyncValueView.h"
#include "ui/Brand.h"
#include "ui/EmptyState.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/Layout.h"
#include "ui/PlainScroll.h"
#include "ui/StatusChip.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quoven {

OverallScoreFace overallScoreFace(const AppLocalizations &texts, double overall, double coverage)
{
    // Checked before the score is looked at: without data an overall of 0 would otherwise read
    // "0.0/5" in the destructive tone, as if the person had done badly.
    if (coverage <= 0.0)
        return {pickText(texts, QStringLiteral("Chưa đủ dữ liệu"), QStringLiteral("Not enough data")), ChipTone::neutral};
    // The tone is judged on the score as received, not on the rounded text: 3.96 is below 4 and
    // stays warning, while the chip reads "4.0/5".
    const ChipTone tone = overall >= 4.0 ? ChipTone::success : overall >= 3.0 ? ChipTone::warning : ChipTone::destructive;
    // Scaling by ten before std::round keeps one decimal and rounds halves up: 4.25 becomes 42.5,
    // then 43, and shows as "4.3/5".
    return {QString::number(std::round(overall * 10.0) / 10.0, 'f', 1) + QStringLiteral("/5"), tone};
}

QString coverageText(const AppLocalizations &texts, double coverage)
{
    // Coverage is a fraction of 1, not a percentage: 0.666 becomes 66.6 and shows as 67. It is not
    // clamped, so 1.2 would show as 120.
    const QString percent = QString::number(qint64(std::llround(coverage * 100.0)));
    return pickText(texts, QStringLiteral("Độ phủ ") + percent + u'%', percent + QStringLiteral("% coverage"));
}

QString criterionLabel(const AppLocalizations &texts, const QString &key)
{
    // Plain pointers to string literals, so the static table needs no QString built up front. A
    // new criterion needs just one more row here.
    struct Criterion
    {
        const char *key;
        const char16_t *vi;
        const char16_t *en;
    };
    static const Criterion criteria[] = {
        {"PREP_TIME", u"Tốc độ ra món", u"Prep speed"},
        {"ACCURACY", u"Độ chính xác đơn", u"Order accuracy"},
        {"THROUGHPUT", u"Số đơn mỗi giờ", u"Orders per hour"},
        {"REVENUE", u"Doanh số mỗi giờ", u"Revenue per hour"},
        {"CUSTOMER", u"Đánh giá của khách", u"Customer rating"},
        {"PUNCTUAL", u"Đi làm đúng giờ", u"Punctuality"},
        {"ATTENDANCE", u"Đi làm đầy đủ", u"Attendance"},
    };
    for (const Criterion &criterion : criteria) {
        // The match is exact and case-sensitive, and the keys must stay Latin-1 for this
        // comparison.
        if (key == QLatin1StringView(criterion.key))
            return pickText(texts, QString::fromUtf16(criterion.vi), QString::fromUtf16(criterion.en));
    }
    return key;
}

namespace {

// The score column is narrow and fixed, so the scores line up card to card.
constexpr int kCriterionScoreWidth = 44;

// Returns a label without a parent; the layout it is added to gives it one. PlainText matters
// because QLabel would otherwise guess the format and could read text with tags as rich text.
// Wrapping is on by default here, so a caller that needs a single line must turn it off.
QLabel *performanceLabel(const QString &text, double px, int weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(appFont(px, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// One criterion: its label, the server's explanation (or "not enough
// data") and the score with two decimals ("—" without data).
QWidget *criterionLine(const AppLocalizations &texts, const PerformanceMetric &metric)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("performance-metric-") + metric.key);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *label = new ElidedLabel(criterionLabel(texts, metric.key), appFont(13, 600), palette::ink);
    label->setObjectName(QStringLiteral("performance-criterion"));
    // Label and detail share the width left by the score roughly 2 to 3: of 300 pixels, about 120
    // go to the name and 180 to the explanation.
    row->addWidget(label, 2);
    const QString detailText = metric.available
                                   ? metric.detail
                                   : pickText(texts, QStringLiteral("Chưa đủ dữ liệu"), QStringLiteral("Not enough data"));
    auto *detail = new ElidedLabel(detailText, appFont(12, 400), palette::muted);
    detail->setObjectName(QStringLiteral("performance-detail"));
    row->addWidget(detail, 3);
    // A point in both languages: the number is not the locale's.
    QLabel *score = performanceLabel(metric.available ? QString::number(metric.score, 'f', 2) : QStringLiteral("—"),
                                     13, metric.available ? 700 : 400, metric.available ? palette::ink : palette::muted);
    score->setObjectName(QStringLiteral("performance-metric-score"));
    // Undoes the wrapping performanceLabel turned on, so the score stays on one line in its fixed
    // column.
    score->setWordWrap(false);
    score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    score->setFixedWidth(kCriterionScoreWidth);
    row->addWidget(score);
    return line;
}

// A group's title, then its criteria in the list's order; the title alone
// when the group has none.
QWidget *criterionGroup(const AppLocalizations &texts, const PerformanceSummary &summary, const QString &group,
                        const QString &title)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("performance-group-") + group);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    QLabel *heading = performanceLabel(title, 12, 600, palette::muted);
    heading->setObjectName(QStringLiteral("performance-group-title"));
    column->addWidget(heading);
    for (const PerformanceMetric &metric : summary.metrics) {
        if (metric.group == group)
            column->addWidget(criterionLine(texts, metric));
    }
    return block;
}

// Builds one employee's card: name and score chip on top, then the coverage, then the two groups.
// The overall score is shown as received; the 60% and 40% are part of the titles and nothing is
// weighted here. The index is the place after sorting and goes into the object name only, so
// "performance-row-0" is the highest score.
QWidget *performanceRow(const AppLocalizations &texts, const PerformanceSummary &summary, int index)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *name = new ElidedLabel(summary.employeeName, appFont(15, 700), palette::ink);
    name->setObjectName(QStringLiteral("performance-name"));
    top->addWidget(name, 1);
    const OverallScoreFace face = overallScoreFace(texts, summary.overall, summary.coverage);
    auto *chip = new StatusChip(face.text, face.tone);
    chip->setObjectName(QStringLiteral("performance-score"));
    top->addWidget(chip, 0, Qt::AlignVCenter);
    column->addLayout(top);
    QLabel *coverage = performanceLabel(coverageText(texts, summary.coverage), 12, 400, palette::muted);
    coverage->setObjectName(QStringLiteral("performance-coverage"));
    column->addWidget(coverage);
    // A metric of any other group is not shown.
    column->addWidget(criterionGroup(texts, summary, QStringLiteral("WORK"),
                                     pickText(texts, QStringLiteral("Hiệu suất công việc (60%)"),
                                              QStringLiteral("Work performance (60%)"))));
    column->addWidget(criterionGroup(texts, summary, QStringLiteral("ATTITUDE"),
                                     pickText(texts, QStringLiteral("Thái độ & kỷ luật (40%)"),
                                              QStringLiteral("Attitude & discipline (40%)"))));
    auto *card = new AppCard(body, {16, 14, 16, 14});
    card->setObjectName(QStringLiteral("performance-row-") + QString::number(index));
    return card;
}

// Builds what the async view shows once it has data: either the empty state alone or a scroll area
// with the note and the cards.
QWidget *performanceList(const AppLocalizations &texts, const QList<PerformanceSummary> &summaries)
{
    if (summaries.isEmpty()) {
        auto *empty =
            new EmptyState(pickText(texts, QStringLiteral("Chưa đủ dữ liệu"), QStringLiteral("Not enough data")));
        empty->setObjectName(QStringLiteral("performance-empty"));
        return empty;
    }
    // The argument is const and the sort works in place, so it needs a list of its own. QList
    // copies the elements only when the sort first touches them.
    QList<PerformanceSummary> sorted = summaries;
    // Stable, so employees with equal scores keep the order they came in: A 4.5, B 4.8, C 4.5
    // gives B, A, C. Coverage plays no part in the order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PerformanceSummary &a, const PerformanceSummary &b) { return a.overall > b.overall; });
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(12);
    QLabel *note = performanceLabel(
        pickText(texts,
                 QStringLiteral("Độ phủ là phần trăm tiêu chí có đủ dữ liệu. Độ phủ thấp thì điểm chưa đáng tin — "
                                "không phải người đó làm kém."),
                 QStringLiteral("Coverage is the share of criteria with enough data. Low coverage means the score is "
                                "not yet reliable — not that the person performed badly.")),
        12, 400, palette::muted);
    note->setObjectName(QStringLiteral("performance-note"));
    column->addWidget(note);
    for (qsizetype i = 0; i < sorted.size(); ++i)
        column->addWidget(performanceRow(texts, sorted.at(i), int(i)));
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    column->addStretch(1);
    return plainVerticalScroll(content, QStringLiteral("performance-list"));
}

}  // namespace

// The texts are read once here and reused by each later rebuild. The container is kept by
// reference and must outlive the view. The column has to exist before rebuild, which clears and
// fills it.
PerformanceView::PerformanceView(ProviderContainer &container, QString from, QString to, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_texts(appTextsOf(container))
    , m_from(std::move(from))
    , m_to(std::move(to))
{
    setObjectName(QStringLiteral("performance-view"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void PerformanceView::setRange(const QString &from, const QString &to)
{
    // The same range again keeps the present widget, its scroll position and its subscription; it
    // does not reload the data.
    if (from == m_from && to == m_to)
        return;
    m_from = from;
    m_to = to;
    rebuild();
}

void PerformanceView::rebuild()
{
    // A new range is another list: the old view (and its subscription) goes
    // with its widget.
    clearLayoutWidgets(m_column);
    // The key ties the provider, the binding and Retry to one range. The Retry callback copies it
    // and captures the container rather than this view, so it keeps reloading the range it was
    // made for even after m_from and m_to change.
    const QString key = performanceRangeKey(m_from, m_to);
    ProviderContainer *c = &m_container;
    const AppLocalizations texts = m_texts;
    AsyncViewSettings settings = friendlyAsyncSettings(texts, [c, key] { c->invalidate(performanceProvider(key)); });
    settings.padding = 16;
    // The builder captures the texts by value, so it does not depend on the view's members. Its
    // second argument is not used.
    auto *view = new AsyncValueView<QList<PerformanceSummary>>(
        [texts](const QList<PerformanceSummary> &summaries, bool) { return performanceList(texts, summaries); },
        std::move(settings));
    view->setObjectName(QStringLiteral("performance-async"));
    m_column->addWidget(view);
    bindAsyncValue(view, m_container, performanceProvider(key));
}

}  // namespace quoven
