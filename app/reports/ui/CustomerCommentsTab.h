#pragma once

#include "payroll/CustomerRating.h"
#include "core/state/ProviderContainer.h"

#include <QWidget>

namespace quoven {

template<class T>
class AsyncValueView;

// The customer comments: the store's ratings as they are in
// customerRatingsProvider, "Chưa có khách nào đánh giá." / "No customer
// ratings yet." for none, else the ratings board. Keeps no state of its own:
// the list lives in the provider, so it survives tab switches and leaving
// the page.
class CustomerCommentsTab final : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerCommentsTab(ProviderContainer &container, QWidget *parent = nullptr);

    AsyncValueView<QList<CustomerRating>> *view() const { return m_view; }

private:
    AsyncValueView<QList<CustomerRating>> *m_view;
};

}  // namespace quoven
