#pragma once

#include "core/state/Providers.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace quoven {

// One chosen option of a cart line.
struct CartOption
{
    QString optionId;
    QString name;
    double priceDelta = 0;  // đồng, whole or fractional as the menu gives it
    bool operator==(const CartOption &) const = default;
};

// One line of the counter cart, as it was when added; a change makes a new
// line.
struct CartLine
{
    QString menuItemId;
    QString name;
    qint64 unitPrice = 0;  // whole đồng at the time it was added
    int quantity = 1;
    QList<CartOption> options;  // groups in order, options in order
    QString note;               // trimmed
    bool operator==(const CartLine &) const = default;
};

// (unit price + the options' deltas, summed in list order) × quantity.
double cartLinePrice(const CartLine &line);
int cartCountOf(const QList<CartLine> &lines);
double cartTotalOf(const QList<CartLine> &lines);

// The item list an order is sent with, as JSON text with its keys in the
// wire order: one object per line {menu_item_id, quantity, note (only when
// typed), options: [{option_id}]}. The same text is what the order key is
// remembered against.
QByteArray orderItemsText(const QList<CartLine> &lines);

// Gives a cart the same client order id while the same item list is sent
// again within the window, so that a resend after an unclear failure is
// answered by the server from the order it already made; any change to the
// list, or a window without a send, gives a new id.
class OrderKeyHolder
{
public:
    using KeyGenerator = std::function<QString()>;
    static constexpr std::chrono::seconds window{600};

    // A new version-4 UUID per key unless a generator is given.
    explicit OrderKeyHolder(KeyGenerator generator = {});

    // Reusing the remembered key slides its window.
    QString orderIdempotencyKey(const QByteArray &itemsText);
    // Drops the remembered key when it is `key`.
    void forgetOrderKey(const QString &key);
    std::optional<QString> rememberedKey() const;

private:
    struct Remembered
    {
        QByteArray cartJson;
        QString key;
        QDateTime lastUsed;
    };
    KeyGenerator m_generate;
    std::optional<Remembered> m_remembered;
};

// The app-wide counter cart. Leaving the create-order page keeps it; a
// created or device-saved order and a sign-out empty it. Lines are never
// merged: the same dish added twice is two lines.
class OrderCart final : public Notifier<QList<CartLine>>
{
public:
    explicit OrderCart(OrderKeyHolder::KeyGenerator generator = {});

    void add(CartLine line);
    // Outside the list: nothing; 0 or less removes the line.
    void setQuantity(int index, int quantity);
    void removeAt(int index);
    void clear();
    // Takes out the lines of a sold order, each once, and keeps every other
    // line: a dish put in while the order was being made is not part of it.
    void removeSold(const QList<CartLine> &sold);

    OrderKeyHolder &keyHolder() { return m_keys; }

private:
    OrderKeyHolder m_keys;
};

// How new order keys are made; tests give a counter to see which key a send
// carried.
extern const Provider<OrderKeyHolder::KeyGenerator> orderKeyGeneratorProvider;
extern const NotifierProvider<OrderCart> orderCartProvider;
extern const Provider<int> cartCountProvider;
extern const Provider<double> cartTotalProvider;

// The sign-out listener's part: a fresh, empty cart with a fresh key holder.
void resetOrderCart(ProviderContainer &container);

}  // namespace quoven
