/*
 * Pages through the monthly Zalo message usage. The constructor and both arrow buttons go through
 * showMonth, which sets m_month, the label and the button state, then puts a new async view into
 * m_holder. That view is bound to the provider of the month's key and shows the loaded data as a
 * ZnsUsageBody.
 */
#include "support/ui/ZnsUsageCard.h"

#include "core/state/ProviderContainer.h"
#include "support/ZnsProviders.h"
#include "support/ZnsUsage.h"
#include "support/ui/ZnsFlowLayout.h"
#include "support/ui/ZnsUsageBody.h"
#include "ui/FriendlyAsyncSettings.h"
#include "ui/FieldFrame.h"
#include "ui/IconTextButton.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quoven {

ZnsUsageCard::ZnsUsageCard(ProviderContainer &container, QWidget *parent)
    : ZnsCardFrame(QStringLiteral("zns-thong-ke"), parent)
    , m_container(&container)
    , m_month(znsCurrentMonth())
{
    const AppLocalizations texts = appTextsOf(container);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("zns-thong-ke-dau"));
    auto *headFlow = new ZnsFlowLayout(12, 6, head);
    headFlow->setLastAtEnd(true);
    headFlow->addWidget(znsCardTitle(pickText(texts, QStringLiteral("Tin Zalo tháng này"),
                                              QStringLiteral("Zalo messages this month"))));
    auto *navigation = new QWidget;
    auto *navRow = new QHBoxLayout(navigation);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->setSpacing(4);
    const QPointer<ZnsUsageCard> self(this);
    m_previous = new IconTextButton(KitGlyph::arrowLeft, pickText(texts, QStringLiteral("Tháng trước"), QStringLiteral("Previous month")),
                                    [self] {
                                        // m_month is read when the button is pressed, so each
                                        // press steps from the month on screen.
                                        if (self)
                                            self->showMonth(znsPreviousMonth(self->m_month));
                                    });
    m_previous->setObjectName(QStringLiteral("zns-thang-truoc"));
    navRow->addWidget(m_previous);
    m_label = plainLabel(QString(), 14, 600, palette::ink);
    m_label->setObjectName(QStringLiteral("zns-thang"));
    navRow->addWidget(m_label);
    m_next = new IconTextButton(KitGlyph::arrowRight, pickText(texts, QStringLiteral("Tháng sau"), QStringLiteral("Next month")),
                                [self] {
                                    // Checked again on the press, because the enabled state is
                                    // only as fresh as the last showMonth or showEvent.
                                    if (self && self->m_month < znsCurrentMonth())
                                        self->showMonth(znsNextMonth(self->m_month));
                                });
    m_next->setObjectName(QStringLiteral("zns-thang-sau"));
    navRow->addWidget(m_next);
    headFlow->addWidget(navigation);
    body()->addWidget(head);

    m_holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(m_holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(m_holder);
    // Has to come last, as it writes to the label, the next button and the holder.
    showMonth(m_month);
}

// Takes any day and moves it to the first of its month: 17 March becomes 1 March, so comparisons
// and steps work on whole months.
void ZnsUsageCard::showMonth(QDate month)
{
    m_month = QDate(month.year(), month.month(), 1);
    const AppLocalizations texts = appTextsOf(*m_container);
    m_label->setText(pickText(texts, QStringLiteral("Tháng %1/%2"), QStringLiteral("%1/%2"))
                         .arg(m_month.month())
                         .arg(m_month.year()));
    updateNavigation();
    delete m_view.data();  // the month buttons live outside it
    const QString key = znsMonthKey(m_month);
    // The callbacks capture the container and the key, not the card, so an invalidation hits the
    // month this view was made for.
    ProviderContainer *c = m_container;
    auto *view = asyncValueView<ZnsUsageMonth>(
        m_container->read(znsUsageProvider(key)),
        [texts](const ZnsUsageMonth &usage, bool) -> QWidget * { return new ZnsUsageBody(usage, texts); },
        loadViewSettings(texts, znsAsyncSettings(texts, [] { return znsPlaceholderRows(4); }, [c, key] { c->invalidate(znsUsageProvider(key)); })));
    view->setObjectName(QStringLiteral("zns-thong-ke-view"));
    // Must name the same key as the read above, or the view would start with one month and follow
    // another.
    bindAsyncValue(view, *m_container, znsUsageProvider(key));
    m_holder->layout()->addWidget(view);
    view->show();
    m_view = view;
}

// Only the way forward has a limit: with July as the current month, June leaves the button enabled
// and July disables it.
void ZnsUsageCard::updateNavigation()
{
    m_next->setEnabled(m_month < znsCurrentMonth());
}

// The month may have turned while the card was hidden: shown again on 1 August, a card still at
// July gets its next button back.
void ZnsUsageCard::showEvent(QShowEvent *event)
{
    ZnsCardFrame::showEvent(event);
    updateNavigation();
}

}  // namespace quoven
