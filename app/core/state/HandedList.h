#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"

#include <QList>
#include <QObject>
#include <functional>

namespace quoven {

// A list one area loads and a lower area shows. The lower area may not
// include the higher one, so it declares a HandedList of rows in its own
// type and the shell fills it in with handedListOf; until then the list
// reads as loading and following it does nothing.
template<class Row>
struct HandedList
{
    using Value = AsyncValue<QList<Row>>;
    using OnChange = std::function<void(const Value &)>;

    // Calls `onChange` at each change of the list while `owner` lives, and
    // once straight away when `now` is set.
    std::function<void(QObject *owner, ProviderContainer &container, OnChange onChange, bool now)> follow;
    std::function<Value(ProviderContainer &container)> read;
    // Loads the list again (the Retry of a failed load).
    std::function<void(ProviderContainer &container)> reload;

    void followIn(QObject *owner, ProviderContainer &container, OnChange onChange, bool now) const
    {
        if (follow)
            follow(owner, container, std::move(onChange), now);
        else if (now)
            onChange(Value{});
    }
    Value readIn(ProviderContainer &container) const { return read ? read(container) : Value{}; }
    void reloadIn(ProviderContainer &container) const
    {
        if (reload)
            reload(container);
    }
};

namespace detail {
template<class Row, class Item, class RowsOf>
AsyncValue<QList<Row>> handedRows(const AsyncValue<QList<Item>> &source, ProviderContainer &container,
                                  const RowsOf &rowsOf)
{
    AsyncValue<QList<Row>> rows;
    rows.error = source.error;
    rows.isLoading = source.isLoading;
    if (source.value)
        rows.value = rowsOf(*source.value, container);
    return rows;
}
}  // namespace detail

// The HandedList of a list provider (a global, read by address), its rows
// made by `rowsOf(items, container)`.
template<class Row, class P, class RowsOf>
HandedList<Row> handedListOf(const P &provider, RowsOf rowsOf)
{
    const P *source = &provider;
    HandedList<Row> list;
    list.follow = [source, rowsOf](QObject *owner, ProviderContainer &container,
                                   typename HandedList<Row>::OnChange onChange, bool now) {
        ProviderContainer *c = &container;
        auto forward = [c, rowsOf, onChange](const typename P::Value &value) {
            onChange(detail::handedRows<Row>(value, *c, rowsOf));
        };
        if (now)
            watch(owner, container, *source, std::move(forward));
        else
            listenWhileAlive(owner, container, *source, std::move(forward));
    };
    list.read = [source, rowsOf](ProviderContainer &container) {
        return detail::handedRows<Row>(container.read(*source), container, rowsOf);
    };
    list.reload = [source](ProviderContainer &container) { container.invalidate(*source); };
    return list;
}

}  // namespace quoven
