/*
 * Turns the objects of the sales report replies into plain records, reading field by field through
 * the typed JSON readers. List replies pass their elements to the parser of the single record, in
 * reply order. A wrong type in one element throws out of the whole parse, so no partly filled
 * record is returned. Absent fields give zero or empty values, except for the method and the
 * granularity, which keep the defaults of their structs.
 */
#include "reports/SalesReport.h"

#include "reports/ReportJson.h"

namespace quoven {

namespace {

// An absent key gives an undefined value, which the readers treat like null.
QJsonValue salesField(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1StringView(key));
}

}  // namespace

PaymentMethodShare parsePaymentMethodShare(const QJsonObject &json)
{
    PaymentMethodShare s;
    const QJsonValue method = salesField(json, "method");
    // Without this test jsonText would turn null into "" and overwrite the default "UNKNOWN". An
    // empty text in the reply does replace it.
    if (!method.isNull() && !method.isUndefined())
        s.method = jsonText(method);
    s.revenue = jsonDouble(salesField(json, "revenue"));
    // The result is dropped; the call is there for its type check, so "orders": "5" makes the
    // parse throw.
    jsonDouble(salesField(json, "orders"));
    return s;
}

PaymentMix parsePaymentMix(const QJsonObject &json)
{
    PaymentMix m;
    m.totalRevenue = jsonDouble(salesField(json, "total_revenue"));
    // An absent list runs the loop zero times. The total is taken from the reply, not summed from
    // the methods.
    for (const QJsonObject &o : jsonMapList(salesField(json, "methods")))
        m.methods.append(parsePaymentMethodShare(o));
    return m;
}

SalesPoint parseSalesPoint(const QJsonObject &json)
{
    SalesPoint p;
    p.label = jsonText(salesField(json, "label"));
    p.revenue = jsonDouble(salesField(json, "revenue"));
    // Checked but not stored, as in parsePaymentMethodShare.
    jsonDouble(salesField(json, "orders"));
    return p;
}

SalesSeries parseSalesSeries(const QJsonObject &json)
{
    SalesSeries s;
    const QJsonValue granularity = salesField(json, "granularity");
    // Null or absent leaves the default "day" in place.
    if (!granularity.isNull() && !granularity.isUndefined())
        s.granularity = jsonText(granularity);
    const QList<QJsonObject> points = jsonMapList(salesField(json, "points"));
    s.points.reserve(points.size());
    for (const QJsonObject &p : points)
        s.points.append(parseSalesPoint(p));
    return s;
}

BestSeller parseBestSeller(const QJsonObject &json)
{
    BestSeller b;
    b.name = jsonText(salesField(json, "name"));
    // A count, so a fraction is cut off: 12.9 gives 12.
    b.quantitySold = jsonInt(salesField(json, "quantity_sold"));
    jsonDouble(salesField(json, "revenue"));
    return b;
}

QList<BestSeller> parseBestSellers(const QJsonObject &reply)
{
    QList<BestSeller> list;
    // One entry that is not an object fails the whole list.
    for (const QJsonObject &o : jsonMapList(salesField(reply, "items")))
        list.append(parseBestSeller(o));
    return list;
}

DailySalesSummary parseDailySales(const QJsonObject &json)
{
    DailySalesSummary d;
    // Counts go through jsonInt and lose a fraction, while amounts go through jsonDouble and keep
    // it.
    d.totalOrders = jsonInt(salesField(json, "total_orders"));
    d.grossRevenue = jsonDouble(salesField(json, "gross_revenue"));
    d.paidRevenue = jsonDouble(salesField(json, "paid_revenue"));
    d.guests = jsonInt(salesField(json, "guests"));
    d.avgOrder = jsonDouble(salesField(json, "avg_order"));
    d.offlineOrders = jsonInt(salesField(json, "offline_orders"));
    d.offlineRevenue = jsonDouble(salesField(json, "offline_revenue"));
    d.offlinePriceMismatch = jsonInt(salesField(json, "offline_price_mismatch"));
    d.offlineStockNotDeducted = jsonInt(salesField(json, "offline_stock_not_deducted"));
    // These three are read for the type check and not stored: a missing key passes, a text throws.
    for (const char *kept : {"paid_orders", "unpaid_orders", "unpaid_amount"})
        jsonDouble(salesField(json, kept));
    return d;
}

}  // namespace quoven
