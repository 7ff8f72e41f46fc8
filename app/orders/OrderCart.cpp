/*
 * Keeps the counter cart, prices it, writes its items as JSON text and hands out the idempotency
 * key an order is sent with. Every cart change copies the list, edits the copy and passes it to
 * setState, from which the count and total providers are derived. The key holder compares the JSON
 * text byte for byte, so the text must come out identical for an unchanged cart.
 */
#include "orders/OrderCart.h"

#include "core/net/Uuid.h"
#include "core/time/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cstdlib>

namespace quoven {

namespace {

// A QJsonDocument takes an array or an object but no bare string, so the text is wrapped in an
// array for escaping and the outer brackets are cut off again.
QByteArray cartJsonString(const QString &text)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Written by hand because QJsonObject sorts its keys and would lose the wire order. An empty note
// is left out, while options is always present, as [] when none are chosen.
QByteArray cartLineItemText(const CartLine &line)
{
    QByteArray text("{\"menu_item_id\":");
    text += cartJsonString(line.menuItemId);
    text += ",\"quantity\":";
    text += QByteArray::number(line.quantity);
    if (!line.note.isEmpty()) {
        text += ",\"note\":";
        text += cartJsonString(line.note);
    }
    text += ",\"options\":[";
    for (qsizetype i = 0; i < line.options.size(); ++i) {
        if (i > 0)
            text += ',';
        text += "{\"option_id\":";
        text += cartJsonString(line.options.at(i).optionId);
        text += '}';
    }
    text += "]}";
    return text;
}

}  // namespace

// The deltas apply to each unit: 50000 with deltas of 5000 and 3000, times 2, is 116000.
double cartLinePrice(const CartLine &line)
{
    double unit = double(line.unitPrice);
    double deltas = 0;
    for (const CartOption &option : line.options)
        deltas += option.priceDelta;
    return (unit + deltas) * line.quantity;
}

int cartCountOf(const QList<CartLine> &lines)
{
    int count = 0;
    for (const CartLine &line : lines)
        count += line.quantity;
    return count;
}

double cartTotalOf(const QList<CartLine> &lines)
{
    double total = 0;
    for (const CartLine &line : lines)
        total += cartLinePrice(line);
    return total;
}

QByteArray orderItemsText(const QList<CartLine> &lines)
{
    QByteArray text("[");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += ',';
        text += cartLineItemText(lines.at(i));
    }
    text += ']';
    return text;
}

OrderKeyHolder::OrderKeyHolder(KeyGenerator generator)
    : m_generate(generator ? std::move(generator) : KeyGenerator([] { return newUuidV4(); }))
{
}

// Only the latest list is remembered, so sending A, then B, then A again makes three keys. The
// same list resent after 599 s reuses its key and restarts the window; after exactly 600 s it gets
// a new one. The absolute difference applies the same limit when the clock has been set back.
QString OrderKeyHolder::orderIdempotencyKey(const QByteArray &itemsText)
{
    const QDateTime now = appClock().now();
    if (m_remembered && m_remembered->cartJson == itemsText
        && std::llabs(m_remembered->lastUsed.msecsTo(now)) < std::chrono::milliseconds(window).count()) {
        m_remembered->lastUsed = now;
        return m_remembered->key;
    }
    const QString key = m_generate();
    m_remembered = Remembered{itemsText, key, now};
    return key;
}

// The comparison keeps a late answer for an earlier order from dropping the key of a newer one.
void OrderKeyHolder::forgetOrderKey(const QString &key)
{
    if (m_remembered && m_remembered->key == key)
        m_remembered.reset();
}

std::optional<QString> OrderKeyHolder::rememberedKey() const
{
    if (!m_remembered)
        return std::nullopt;
    return m_remembered->key;
}

OrderCart::OrderCart(OrderKeyHolder::KeyGenerator generator)
    : Notifier<QList<CartLine>>({})
    , m_keys(std::move(generator))
{
}

void OrderCart::add(CartLine line)
{
    QList<CartLine> next = state();
    next.append(std::move(line));
    setState(std::move(next));
}

void OrderCart::setQuantity(int index, int quantity)
{
    if (index < 0 || index >= state().size())
        return;
    QList<CartLine> next = state();
    if (quantity > 0) {
        CartLine changed = next.at(index);
        changed.quantity = quantity;
        next.replace(index, changed);
    } else {
        next.removeAt(index);
    }
    setState(std::move(next));
}

void OrderCart::removeAt(int index)
{
    if (index < 0 || index >= state().size())
        return;
    QList<CartLine> next = state();
    next.removeAt(index);
    setState(std::move(next));
}

void OrderCart::clear()
{
    setState({});
}

// Each sold line removes at most one equal line: a cart of A, A, B with A sold keeps A, B. A line
// whose quantity or note changed in the meantime no longer compares equal and stays.
void OrderCart::removeSold(const QList<CartLine> &sold)
{
    QList<CartLine> next = state();
    for (const CartLine &line : sold) {
        const qsizetype at = next.indexOf(line);
        if (at >= 0)
            next.removeAt(at);
    }
    setState(std::move(next));
}

// The empty function makes the key holder fall back to its UUID generator.
const Provider<OrderKeyHolder::KeyGenerator> orderKeyGeneratorProvider(
    "orderKeyGenerator", [](Ref &) { return OrderKeyHolder::KeyGenerator(); }, ProviderLifetime::keepAlive);

const NotifierProvider<OrderCart> orderCartProvider(
    "orderCart", [](Ref &ref) { return std::make_unique<OrderCart>(ref.read(orderKeyGeneratorProvider)); },
    ProviderLifetime::keepAlive);

const Provider<int> cartCountProvider("cartCount",
                                      [](Ref &ref) { return cartCountOf(ref.watch(orderCartProvider)); });

const Provider<double> cartTotalProvider("cartTotal",
                                         [](Ref &ref) { return cartTotalOf(ref.watch(orderCartProvider)); });

// Rebuilding the notifier also discards its key holder, which clear() leaves untouched.
void resetOrderCart(ProviderContainer &container)
{
    container.invalidate(orderCartProvider);
}

}  // namespace quoven
