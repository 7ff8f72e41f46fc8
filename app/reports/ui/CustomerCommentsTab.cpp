/*
 * Shows the ratings held in a provider through an async view whose builder picks either the empty
 * note or the board. The callback for trying again drops the provider's value, so the list is
 * fetched anew instead of being held here. That callback keeps a pointer to the container, which
 * must therefore outlive this widget.
 */
#include "reports/ui/CustomerCommentsTab.h"

#include "reports/ui/CustomerRatingsBoard.h"
#include "core/texts/AppTexts.h"
#include "ui/AsyncValueView.h"
#include "ui/EmptyState.h"
#include "ui/FriendlyAsyncSettings.h"

#include <QVBoxLayout>

namespace quoven {

CustomerCommentsTab::CustomerCommentsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customer-comments"));
    const AppLocalizations texts = appTextsOf(container);
    ProviderContainer *c = &container;
    AsyncViewSettings settings = friendlyAsyncSettings(texts, [c] { c->invalidate(customerRatingsProvider); });
    // The texts are captured by value, since the builder can run long after this constructor's
    // locals are gone.
    m_view = new AsyncValueView<QList<CustomerRating>>(
        [texts](const QList<CustomerRating> &ratings, bool) -> QWidget * {
            if (ratings.isEmpty()) {
                auto *empty = new EmptyState(pickText(texts, QStringLiteral("Chưa có khách nào đánh giá."),
                                                      QStringLiteral("No customer ratings yet.")));
                empty->setObjectName(QStringLiteral("customer-comments-empty"));
                return empty;
            }
            return new CustomerRatingsBoard(ratings, texts);
        },
        std::move(settings));
    m_view->setObjectName(QStringLiteral("customer-comments-async"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Adding the view to the layout gives it this widget as parent, which then owns it.
    column->addWidget(m_view);
    bindAsyncValue(m_view, container, customerRatingsProvider);
}

}  // namespace quoven
