/*
 * Shows the stock forecast for a chosen lead time and status filter, and lets the user change
 * both. The constructor builds the lasting frame once: the reports bar, the scroll area and the
 * refresh wrapper. After that, control runs in a loop: setState() stores a choice, watchMember()
 * subscribes to the forecast for the resulting key, and each value that arrives is stored and
 * handed to render(). The pills and the stepper that render() builds call setState() again. The
 * section is replaced as a whole each time, so no widget inside it may hold state that has to
 * last.
 */
#include "menu/ui/StockForecastScreen.h"

#include "menu/MenuLog.h"
#include "menu/ui/LeadTimeStepper.h"
#include "menu/ui/StockRunwayTable.h"
#include "core/state/AwaitProviderData.h"
#include "core/time/StoreClock.h"
#include "ui/AppCard.h"
#include "ui/ChoicePill.h"
#include "ui/PageInsets.h"
#include "ui/PageRefresh.h"
#include "ui/ReportAsyncView.h"
#include "ui/ReportTable.h"
#include "ui/ReportsSectionBar.h"
#include "ui/ResponsiveGrid.h"
#include "ui/WrapLayout.h"
#include "ui/router/KeptChoice.h"
#include "ui/theme/Palette.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace quoven {

namespace {

const KeptChoice keptRunwayLeadDays(QStringLiteral("runway.leadDays"));
const KeptChoice keptRunwayStatus(QStringLiteral("runway.status"));

}  // namespace

StockForecastScreen::StockForecastScreen(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("stockForecastScreen"));
    // Rebuilt by a language switch: the lead time and the status filter the
    // owner set stay.
    if (const QVariant kept = keptRunwayLeadDays.carryOver(this); kept.isValid())
        m_leadDays = kept.toInt();
    // No validity check is needed here: an invalid variant turns into an empty string, which means
    // no filter. For the lead days it would turn into 0, hence the check above.
    m_status = keptRunwayStatus.carryOver(this).toString();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    outer->addWidget(new ReportsSectionBar(container, ReportSection::runway, m_settings.replaceLocation, nullptr, this));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("stockForecastScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays last. render() inserts the section at index 0, above it, so a short
    // section keeps to the top.
    m_column->addStretch(1);
    scroll->setWidget(new ResponsivePagePadding(content, 8, 24));
    followPageTopInset(scroll);

    ProviderContainer *c = &container;
    QPointer<StockForecastScreen> self(this);
    auto *refresh = new PageRefresh(
        container,
        [c, self]() -> QCoro::Task<> {
            // If the screen is gone when the refresh runs, the key falls back to the default lead
            // days without a filter.
            const QString key = self ? self->currentKey() : runwayKey(defaultLeadDays, QString());
            return refreshStockRunway(c, key);
        },
        scroll, this);
    outer->addWidget(refresh, 1);
    watchMember();
}

QCoro::Task<> StockForecastScreen::refreshStockRunway(ProviderContainer *container, QString key)
{
    // The id carries no key, so the invalidation is not tied to the filter shown; only the member
    // of the given key is then awaited.
    container->invalidateId(ProviderId{&stockRunwayProvider, {}});
    QCoro::Task<std::optional<StockRunwayReport>> settled = awaitProviderData(*container, stockRunwayProvider(key));
    const std::optional<StockRunwayReport> report = co_await std::move(settled);
    if (!report)
        qCDebug(lcMenu).noquote() << "[menu] dự báo kho: tải lại không thành công";
}

void StockForecastScreen::setState(int leadDays, QString status)
{
    // Choosing what is already set ends here, which saves a new subscription and a rebuild.
    if (leadDays == m_leadDays && status == m_status)
        return;
    m_leadDays = leadDays;
    m_status = std::move(status);
    keptRunwayLeadDays.keep(this, m_leadDays);
    keptRunwayStatus.keep(this, m_status);
    // Comes after both assignments, because the key of the new subscription is built from them.
    watchMember();
}

void StockForecastScreen::watchMember()
{
    QPointer<StockForecastScreen> self(this);
    // The key is read once, at this point, so a later change of lead days or status takes effect
    // only through another call. The new subscription then takes the place of the one held for the
    // previous key.
    m_subscription = m_container.listen(
        stockRunwayProvider(currentKey()),
        [self](const AsyncValue<StockRunwayReport> &value) {
            if (!self)
                return;
            self->m_value = value;
            self->render();
        },
        true);
}

void StockForecastScreen::render()
{
    // The new section is built completely before the old one is taken out at the end, using
    // m_value as it stands, with or without a report.
    const AppLocalizations t = appTextsOf(m_container);
    QPointer<StockForecastScreen> self(this);
    const std::optional<StockRunwayReport> &held = m_value.value;

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *pills = new QWidget(body);
    pills->setObjectName(QStringLiteral("loc-muc"));
    auto *wrap = new WrapLayout(6, pills);
    // Stays empty while no filter is set, so the pill that is already selected gets no action. The
    // status pills below follow the same rule.
    std::function<void()> all;
    if (!m_status.isEmpty())
        all = [self] {
            if (self)
                self->setState(self->m_leadDays, QString());
        };
    auto *allPill = new ChoicePill(pickText(t, QStringLiteral("Tất cả"), QStringLiteral("All")), m_status.isEmpty(),
                                   all, true, pills);
    allPill->setObjectName(QStringLiteral("loc-muc-tat-ca"));
    wrap->addWidget(allPill);
    for (const QString &code : stockLevelCodes()) {
        QString label = stockLevelLabel(t, code);
        // A level the report does not count shows 0. With 3 items at a level its pill ends in " ·
        // 3"; before a report is held it shows the label alone.
        if (held)
            label += QStringLiteral(" · ") + QString::number(held->counts.value(code, 0));
        std::function<void()> pick;
        if (m_status != code)
            pick = [self, code] {
                if (self)
                    self->setState(self->m_leadDays, code);
            };
        auto *pill = new ChoicePill(label, m_status == code, pick, true, pills);
        pill->setObjectName(QStringLiteral("loc-muc-") + code);
        wrap->addWidget(pill);
    }
    column->addWidget(pills);

    // Copied for the retry callback, which then reloads the member this section was built for and
    // does not need the screen.
    const QString key = currentKey();
    ProviderContainer *c = &m_container;
    auto *report = reportAsyncView<StockRunwayReport>(
        m_value, [t](const StockRunwayReport &r) -> QWidget * { return new StockRunwayTable(r, t); }, t,
        [c, key] { c->invalidate(stockRunwayProvider(key)); }, body);
    report->setObjectName(QStringLiteral("kho-bao-cao"));
    column->addWidget(report);
    // With a use of 2 a day, 3 delivery days and 5 in stock, the formula in the note gives 2 × (3
    // + 7) − 5 = 15.
    QLabel *note = emptyNote(pickText(t,
                                      QStringLiteral("Gợi ý nhập = tốc độ × (số ngày hàng về + 7) − tồn. Chỉ là gợi ý, "
                                                     "không phải đơn đặt hàng."),
                                      QStringLiteral("Suggested reorder = use rate × (delivery days + 7) − stock. A "
                                                     "suggestion only, not an order.")),
                             body);
    note->setObjectName(QStringLiteral("kho-ghi-chu"));
    note->setWordWrap(true);
    column->addWidget(note);

    TitledSection::Settings section;
    section.key = QStringLiteral("the-du-bao-kho");
    section.title = pickText(t, QStringLiteral("Dự báo kho"), QStringLiteral("Stock forecast"));
    if (held && held->generatedAt)
        section.subtitle = pickText(t, QStringLiteral("Tính lúc "), QStringLiteral("Computed at "))
                           + formatStoreTime(*held->generatedAt, QStringLiteral("HH:mm dd/MM"));
    section.trailing = new LeadTimeStepper(
        m_leadDays,
        [self](int days) {
            // The status is read at the moment of the step, so changing the days keeps the filter.
            if (self)
                self->setState(days, self->m_status);
        },
        t);
    section.content = body;
    auto *built = new TitledSection(section);

    // The tapped pill or button may be part of the section being replaced:
    // let it finish its event first.
    if (m_section) {
        // deleteLater() frees the section only once control is back in the event loop, so it is
        // hidden and taken out of the layout now; otherwise old and new would both be in the page
        // until then.
        m_section->hide();
        m_column->removeWidget(m_section);
        m_section->deleteLater();
    }
    m_section = built;
    m_column->insertWidget(0, built);
}

}  // namespace quoven
