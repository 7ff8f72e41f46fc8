/*
 * Turns the recorded details of a staff activity into short Vietnamese or English text. Codes and
 * field names are looked up in constant tables that are built on first use and only read
 * afterwards; a code with no row falls back to its own text. A description starts in
 * describeActivityMetadata, which either words a settings change as one before/after sentence or
 * joins the remaining entries, each made of a label and a value. Values pass through key-specific
 * rules first and reach the plain JSON-to-text conversion only when none applies. Secret names are
 * checked before a value is turned into text, and again inside nested objects and lists, so a new
 * path that prints values has to keep that order.
 */
#include "reports/ActivityDescriptions.h"

#include "ui/Format.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <string_view>

namespace quoven {

namespace {

struct ActivityTextRow
{
    // The code is read as Latin-1 and the two texts as UTF-8, so a code must stay plain ASCII
    // while the texts may carry Vietnamese letters.
    const char *code;
    const char *vi;
    const char *en;
};

using ActivityTextTable = QHash<QString, std::pair<QString, QString>>;

ActivityTextTable activityTableOf(std::initializer_list<ActivityTextRow> rows)
{
    // Inserting a code that is already present replaces its texts, so if a code were listed twice
    // the later row would win.
    ActivityTextTable table;
    for (const ActivityTextRow &row : rows)
        table.insert(QString::fromLatin1(row.code), {QString::fromUtf8(row.vi), QString::fromUtf8(row.en)});
    return table;
}

// The labels are Vietnamese for "vi" (English otherwise); the value texts
// English for "en" (Vietnamese otherwise).
const std::pair<QString, QString> *activityLookup(const ActivityTextTable &table, const QString &code)
{
    // The match is exact, case included, so callers whose input may vary in case convert it first.
    // The returned pointer refers into the table itself and stays valid because the tables passed
    // here are static and are not changed after they are built.
    const auto it = table.constFind(code);
    return it == table.constEnd() ? nullptr : &it.value();
}

QString labelIn(const std::pair<QString, QString> &row, const QString &language)
{
    // For a language that is neither "vi" nor "en", this picks English while valueIn picks
    // Vietnamese, so the two helpers are not interchangeable.
    return language == QLatin1StringView("vi") ? row.first : row.second;
}

QString valueIn(const std::pair<QString, QString> &row, const QString &language)
{
    return language == QLatin1StringView("en") ? row.second : row.first;
}

QString valueText(const QString &language, const char *vi, const char *en)
{
    return language == QLatin1StringView("en") ? QString::fromUtf8(en) : QString::fromUtf8(vi);
}

const ActivityTextTable &actionTable()
{
    // A function-local static is built once, on the first call, and C++ guarantees that this
    // happens once even with concurrent callers. Later calls just return the same table, and the
    // other tables below work the same way.
    static const ActivityTextTable table = activityTableOf({
        {"UPDATE_ORDER_STATUS", "Cập nhật trạng thái đơn", "Updated order status"},
        {"CONFIRM_PAYMENT", "Xác nhận thanh toán", "Confirmed payment"},
        {"CANCEL_ORDER", "Huỷ đơn", "Cancelled order"},
        {"CHECKOUT_SESSION", "Thanh toán phiên", "Checked out session"},
        {"CREATE_REFUND", "Tạo hoàn tiền", "Created refund"},
        {"UPDATE_MENU_ITEM", "Cập nhật món", "Updated menu item"},
        {"UPDATE_MENU_CATEGORY", "Cập nhật danh mục", "Updated category"},
        {"TABLE_CREATED", "Tạo bàn", "Created table"},
        {"TABLE_UPDATED", "Cập nhật bàn", "Updated table"},
        {"TABLE_DELETED", "Xoá bàn", "Deleted table"},
        {"QR_CREATED", "Tạo mã QR", "Created QR code"},
        {"QR_REGENERATED", "Tạo lại mã QR", "Regenerated QR code"},
        {"QR_ENABLED", "Bật mã QR", "Enabled QR code"},
        {"QR_DISABLED", "Tắt mã QR", "Disabled QR code"},
        {"QR_PRINTED", "In mã QR", "Printed QR code"},
        {"IMPORT_STOCK", "Nhập kho", "Imported stock"},
        {"EXPORT_STOCK", "Xuất kho", "Exported stock"},
        {"ADJUST_STOCK", "Điều chỉnh kho", "Adjusted stock"},
        {"STOCKTAKE", "Kiểm kê kho", "Stocktake"},
        {"CREATE_ORDER_FOR_TABLE", "Gọi món hộ bàn", "Ordered for a table"},
        {"REGISTER_PAYOS_WEBHOOK", "Đăng ký webhook payOS", "Registered payOS webhook"},
        {"DELIVERY_CLAIM", "Nhận giao đơn", "Claimed delivery"},
        {"DELIVERY_DONE", "Đã giao đơn", "Delivered order"},
        {"DELIVERY_RETURN", "Trả lại đơn giao", "Returned delivery"},
        {"DELIVERY_ASSIGN", "Chuyển đơn giao", "Reassigned delivery"},
        {"TASK_CLAIM", "Nhận việc", "Took a task"},
        {"TASK_DONE", "Hoàn thành việc", "Completed a task"},
        {"TASK_CANT_DO", "Báo không làm được việc", "Reported a task not doable"},
        {"UPDATE_ORDER_ITEM_STATUS", "Cập nhật trạng thái món", "Updated item status"},
        {"CLOSE_SESSION", "Đóng bàn", "Closed a table"},
        {"TABLE_CHARGE_PAID", "Thu tiền giờ bàn", "Collected table time charge"},
        {"UPDATE_STORE_SETTINGS", "Đổi cài đặt quán", "Changed store settings"},
    });
    return table;
}

const ActivityTextTable &resourceTable()
{
    static const ActivityTextTable table = activityTableOf({
        {"ORDER", "Đơn hàng", "Order"},
        {"PAYMENT", "Thanh toán", "Payment"},
        {"SESSION", "Phiên bàn", "Table session"},
        {"MENU_ITEM", "Món", "Menu item"},
        {"MENU_CATEGORY", "Danh mục", "Category"},
        {"TABLE", "Bàn", "Table"},
        {"TABLE_QR", "Mã QR bàn", "Table QR"},
        {"INVENTORY_ITEM", "Nguyên liệu", "Ingredient"},
        {"PAYMENT_GATEWAY", "Cổng thanh toán", "Payment gateway"},
        {"ORDER_ITEM", "Món trong đơn", "Order item"},
        {"TASK", "Việc", "Task"},
        {"STORE_SETTINGS", "Cài đặt quán", "Store settings"},
    });
    return table;
}

const ActivityTextTable &keyTable()
{
    // Different keys may share a label, as "table_number" and "table_name" do. A key needs a row
    // here only for a worded label, since metadataKeyLabel derives one from the key itself
    // otherwise.
    static const ActivityTextTable table = activityTableOf({
        {"price", "Giá", "Price"},
        {"name", "Tên", "Name"},
        {"status", "Trạng thái", "Status"},
        {"quantity", "Số lượng", "Quantity"},
        {"old_status", "Trạng thái cũ", "Old status"},
        {"new_status", "Trạng thái mới", "New status"},
        {"amount", "Số tiền", "Amount"},
        {"reason", "Lý do", "Reason"},
        {"table_number", "Bàn", "Table"},
        {"table_name", "Bàn", "Table"},
        {"count", "Số lượng", "Count"},
        {"counted_quantity", "Tồn đếm được", "Counted stock"},
        {"result_quantity", "Tồn sau kiểm kê", "Stock after count"},
        {"lines", "Số dòng món", "Line items"},
        {"order_id", "Mã đơn", "Order id"},
        {"order_number", "Số đơn", "Order no."},
        {"collected", "Đã thu", "Collected"},
        {"method", "Hình thức", "Method"},
        {"to_name", "Chuyển cho", "Reassigned to"},
        {"title", "Việc", "Task"},
        {"has_note", "Có ghi chú", "Has a note"},
        {"field", "Mục", "Setting"},
        {"from", "Trước", "Before"},
        {"to", "Sau", "After"},
        {"transaction_id", "Hình thức / mã giao dịch", "Method / transaction"},
        {"note", "Ghi chú", "Note"},
        {"unit", "Đơn vị", "Unit"},
        {"reason_code", "Mã lý do", "Reason code"},
        {"returned", "Trả lại", "Returned"},
        {"delivery_staff_name", "Người giao", "Delivered by"},
        {"type", "Loại", "Type"},
    });
    return table;
}

const ActivityTextTable &settingTable()
{
    // These names are the values found under the metadata key "field", not metadata keys
    // themselves, so they are kept apart from keyTable. Units and special wording for a setting
    // are chosen in settingValueText, which a new row here does not affect.
    static const ActivityTextTable table = activityTableOf({
        {"store_lat", "Vĩ độ quán", "Store latitude"},
        {"store_lng", "Kinh độ quán", "Store longitude"},
        {"attendance_radius_m", "Bán kính chấm công", "Clock-in radius"},
        {"service_fee_percent", "Phí dịch vụ", "Service fee"},
        {"tax_percent", "Thuế", "Tax"},
        {"accepting_orders", "Nhận đơn", "Accepting orders"},
        {"pickup_mode", "Hình thức nhận món", "Pickup mode"},
        {"wifi_name", "Tên Wi-Fi", "Wi-Fi name"},
        {"wifi_password", "Mật khẩu Wi-Fi", "Wi-Fi password"},
        {"shipping_enabled", "Nhận đơn giao hàng", "Delivery orders"},
        {"shipping_fee_mode", "Cách tính phí giao", "Delivery fee mode"},
        {"shipping_flat_fee", "Phí giao cố định", "Flat delivery fee"},
        {"shipping_base_fee", "Phí giao mốc ban đầu", "Base delivery fee"},
        {"shipping_per_km_fee", "Phí giao mỗi km vượt", "Delivery fee per extra km"},
        {"store_name", "Tên cửa hàng", "Store name"},
        {"address", "Địa chỉ", "Address"},
        {"phone", "Số điện thoại", "Phone"},
    });
    return table;
}

const ActivityTextTable &methodTable()
{
    // The codes must be upper case, because the lookups upper-case the recorded text first.
    // "TRANSFER" and "BANK_TRANSFER" are two spellings that read the same.
    static const ActivityTextTable table = activityTableOf({
        {"CASH", "Tiền mặt", "Cash"},
        {"BANK_TRANSFER", "Chuyển khoản", "Bank transfer"},
        {"TRANSFER", "Chuyển khoản", "Bank transfer"},
    });
    return table;
}

const ActivityTextTable &statusTable()
{
    // As with the payment methods, codes are stored in upper case to match the upper-cased text
    // that metadataValueText looks up.
    static const ActivityTextTable table = activityTableOf({
        {"PENDING", "Chờ nhận", "Pending"},
        {"PREPARING", "Đang làm", "Preparing"},
        {"READY", "Sẵn sàng", "Ready"},
        {"COMPLETED", "Hoàn thành", "Completed"},
        {"CANCELLED", "Đã huỷ", "Cancelled"},
        {"PAID", "Đã thu", "Paid"},
        {"REFUNDED", "Đã hoàn tiền", "Refunded"},
        {"FAILED", "Thất bại", "Failed"},
    });
    return table;
}

const ActivityTextTable &pickupModeTable()
{
    static const ActivityTextTable table = activityTableOf({
        {"COUNTER", "Tại quầy", "At counter"},
        {"TABLE", "Tại bàn", "At table"},
        {"BOTH", "Tại quầy và tại bàn", "Counter and table"},
    });
    return table;
}

const ActivityTextTable &feeModeTable()
{
    static const ActivityTextTable table = activityTableOf({
        {"FLAT", "Phí cố định khi vượt", "Flat fee beyond radius"},
        {"BASE_PER_KM", "Mốc + tiền/km", "Base + per km"},
    });
    return table;
}

// A value of a table, or the text unchanged.
QString tableValueOr(const ActivityTextTable &table, const QString &code, const QString &text,
                     const QString &language)
{
    // The lookup code and the fallback text are separate so that a caller can search with an
    // upper-cased code yet show the recorded spelling when nothing matches.
    const auto *row = activityLookup(table, code);
    return row ? valueIn(*row, language) : text;
}

bool isQuantityKey(const QString &key)
{
    // These are the keys whose values take the unit as a suffix. The test for unitMode in
    // describeActivityMetadata names the same three, so a new quantity key has to be added in both
    // places.
    return key == QLatin1StringView("quantity") || key == QLatin1StringView("counted_quantity") || key == QLatin1StringView("result_quantity");
}

bool isBlankActivityValue(const QJsonValue &value)
{
    // A string of only spaces counts as blank, but 0, false and an empty object or list do not, so
    // those are still shown.
    return value.isNull() || value.isUndefined() || (value.isString() && value.toString().trimmed().isEmpty());
}

QString moneyText(double amount)
{
    return formatMoney(amount);
}

}  // namespace

namespace {

// The value with every secret-named key inside it, at any depth, replaced
// by the masked text.
QJsonValue withSecretsMasked(const QJsonValue &value, const QString &masked)
{
    // The object is a copy, and writing through its iterator detaches it from the caller's value,
    // which stays as it was. A secret-named key loses its whole value, even if that is an object
    // or a list; other values are searched further down. For example, {"a":{"token":"x"},"n":1}
    // keeps "n" and masks only the inner "token".
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretActivityKey(it.key()) ? QJsonValue(masked) : withSecretsMasked(it.value(), masked);
        return object;
    }
    // List elements have no key of their own, so a plain string in a list is kept; only objects
    // nested inside the list can have something masked.
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = withSecretsMasked(array.at(i), masked);
        return array;
    }
    return value;
}

}  // namespace

QString activityValueAsText(const QJsonValue &value, const QString &language)
{
    // This function sees only the value, not the key it was stored under. Whoever calls it for a
    // keyed value must test that key with isSecretActivityKey beforehand, as settingValueText and
    // metadataValueText do.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The finite test and the bound keep the cast to qint64 defined, and below 9e15 a double
        // still holds whole numbers exactly. Going through an integer also avoids exponent
        // notation: 1000000000000000 is written in full, where the 15-digit format below would
        // give "1e+15".
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9e15)
            return QString::number(qint64(number));
        // Fifteen significant digits hide binary rounding noise, so 0.30000000000000004 reads
        // "0.3" and 2.5 stays "2.5".
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::Object: {
        // Masking has to come before serialising, since the compact JSON would otherwise contain
        // the nested values in clear.
        const QJsonObject masked = withSecretsMasked(value, maskedSecretText(language)).toObject();
        return QString::fromUtf8(QJsonDocument(masked).toJson(QJsonDocument::Compact));
    }
    case QJsonValue::Array: {
        const QJsonArray masked = withSecretsMasked(value, maskedSecretText(language)).toArray();
        return QString::fromUtf8(QJsonDocument(masked).toJson(QJsonDocument::Compact));
    }
    default:
        return {};
    }
}

bool isSecretActivityKey(const QString &key)
{
    // Every detail of every row of a long log passes here: a plain ASCII key
    // (the usual case) is lowered into a small buffer rather than a new
    // string; any other key takes the general lowering.
    char lowered[64];
    const qsizetype size = key.size();
    // The length is tested before anything is written, so a key of more than 64 characters skips
    // the loop and cannot overrun the buffer. Exactly 64 fits, because the view below takes an
    // explicit size and needs no terminator. A non-ASCII character stops the loop, and the
    // half-filled buffer is then ignored.
    bool ascii = size <= qsizetype(sizeof lowered);
    for (qsizetype i = 0; ascii && i < size; ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 0x80)
            ascii = false;
        else
            lowered[i] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
    // Declared outside the branch because the view below may point into its bytes, which must live
    // until the function returns.
    QByteArray general;
    if (!ascii)
        general = key.toLower().toUtf8();
    const std::string_view lower = ascii ? std::string_view(lowered, size_t(size))
                                         : std::string_view(general.constData(), size_t(general.size()));
    // This must precede the word search, which would match "password" inside it. The comparison
    // covers the whole lowered key: "WIFI_PASSWORD" is exempt as well, but "old_wifi_password"
    // still counts as secret.
    if (lower == "wifi_password")
        return false;
    // The words are searched anywhere in the lowered key, so "refreshTokenId" matches through
    // "token". Entries must be written in lower case or they would never match.
    static constexpr std::string_view secretWords[] = {
        "secret", "token", "api_key", "apikey", "api-key", "checksum", "password", "passwd",
    };
    for (const std::string_view word : secretWords) {
        if (lower.find(word) != std::string_view::npos)
            return true;
    }
    return false;
}

QString maskedSecretText(const QString &language)
{
    return valueText(language, "(đã đổi)", "(changed)");
}

QString activityActionLabel(const QString &action, const QString &language)
{
    const auto *row = activityLookup(actionTable(), action);
    return row ? labelIn(*row, language) : action;
}

QString resourceTypeLabel(const QString &type, const QString &language)
{
    const auto *row = activityLookup(resourceTable(), type);
    return row ? labelIn(*row, language) : type;
}

QString metadataKeyLabel(const QString &key, const QString &language)
{
    if (key.isEmpty())
        return {};
    const auto *row = activityLookup(keyTable(), key);
    if (row)
        return labelIn(*row, language);
    // Only the first character changes and underscores stay, so an unlisted key "shift_code" reads
    // "Shift_code".
    return key.left(1).toUpper() + key.mid(1);
}

QString settingFieldLabel(const QString &field, const QString &language)
{
    // Uses the value rule for the language rather than the label rule, so a setting's name and the
    // value shown next to it fall back to the same language.
    const auto *row = activityLookup(settingTable(), field);
    return row ? valueIn(*row, language) : field;
}

QString onOffText(const QString &text, const QString &language)
{
    // Because activityValueAsText writes a JSON boolean as exactly these words, settingValueText
    // gets the same result for a boolean true and for the string "true". Other spellings such as
    // "TRUE" pass through.
    if (text == QLatin1StringView("true"))
        return valueText(language, "Bật", "On");
    if (text == QLatin1StringView("false"))
        return valueText(language, "Tắt", "Off");
    return text;
}

QString settingValueText(const QString &field, const QJsonValue &value, const QString &language)
{
    // The check uses the raw field name, so callers must pass that and not its translated label.
    // It comes before any conversion, so a secret value is not even turned into text.
    if (isSecretActivityKey(field))
        return maskedSecretText(language);
    const QString text = activityValueAsText(value, language);
    // The recorded placeholder for an unset value is itself Vietnamese text. It is handled before
    // the field rules so that it gets no unit, such as a percent sign, attached to it.
    if (text == QString::fromUtf8("(chưa đặt)"))
        return language == QLatin1StringView("en") ? QStringLiteral("(not set)") : text;
    if (field == QLatin1StringView("accepting_orders") || field == QLatin1StringView("shipping_enabled"))
        return onOffText(text, language);
    if (field == QLatin1StringView("service_fee_percent") || field == QLatin1StringView("tax_percent"))
        return text + u'%';
    if (field == QLatin1StringView("attendance_radius_m"))
        return text + QStringLiteral(" m");
    if (field == QLatin1StringView("shipping_flat_fee") || field == QLatin1StringView("shipping_base_fee") || field == QLatin1StringView("shipping_per_km_fee")) {
        bool ok = false;
        // Parsing the text rather than the JSON value lets a number 15000 and a string "15000"
        // come out as the same money text. Text that does not parse, or parses to infinity or NaN,
        // is shown as recorded.
        const double amount = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(amount) ? moneyText(amount) : text;
    }
    if (field == QLatin1StringView("pickup_mode"))
        return tableValueOr(pickupModeTable(), text, text, language);
    if (field == QLatin1StringView("shipping_fee_mode"))
        return tableValueOr(feeModeTable(), text, text, language);
    return text;
}

QString metadataValueText(const QString &key, const QJsonValue &value, const QString &language)
{
    if (isSecretActivityKey(key))
        return maskedSecretText(language);
    // Must stay ahead of the money rule below, which also covers "collected" and would show a zero
    // amount instead of the explanation.
    if (key == QLatin1StringView("collected") && value.isDouble() && value.toDouble() == 0)
        return valueText(language, "không (đơn đã trả trước)", "none (prepaid order)");
    if (key == QLatin1StringView("to_name") && (value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty())))
        return valueText(language, "(bỏ gán)", "(unassigned)");
    // Only JSON numbers are formatted as money here; a price recorded as a string continues to the
    // plain text conversion at the end.
    if ((key == QLatin1StringView("price") || key == QLatin1StringView("amount") || key == QLatin1StringView("collected")) && value.isDouble())
        return moneyText(value.toDouble());
    // Any flag ("has_note", "returned" …) reads as a word, never "true".
    if (value.isBool())
        return value.toBool() ? valueText(language, "Có", "Yes") : valueText(language, "Không", "No");
    if (value.isString()) {
        const QString text = value.toString();
        if (key == QLatin1StringView("field"))
            return settingFieldLabel(text, language);
        if (key == QLatin1StringView("from") || key == QLatin1StringView("to"))
            return onOffText(text, language);
        // The upper-cased text is used only for the search: "cash" reads "Cash" in English, while
        // a real transaction code such as "ab12" has no row and keeps its own case.
        if (key == QLatin1StringView("transaction_id") || key == QLatin1StringView("method"))
            return tableValueOr(methodTable(), text.toUpper(), text, language);
        if (key == QLatin1StringView("status") || key == QLatin1StringView("old_status") || key == QLatin1StringView("new_status") || key == QLatin1StringView("payment_status"))
            return tableValueOr(statusTable(), text.toUpper(), text, language);
    }
    return activityValueAsText(value, language);
}

QString metadataEntryText(const QString &key, const QJsonValue &value, const QString &language, const QString &unit)
{
    // When this key holds a payment method instead of a transaction code, the general label would
    // be misleading, so "cash" gives "Method: Cash" and not "Method / transaction: Cash".
    if (key == QLatin1StringView("transaction_id") && value.isString()) {
        if (const auto *row = activityLookup(methodTable(), value.toString().toUpper()))
            return valueText(language, "Hình thức", "Method") + QStringLiteral(": ") + valueIn(*row, language);
    }
    QString entry = metadataKeyLabel(key, language) + QStringLiteral(": ") + metadataValueText(key, value, language);
    // With the unit "kg", a quantity of 5 becomes "Quantity: 5 kg". Other entries ignore the unit
    // even when one is passed.
    if (!unit.isEmpty() && isQuantityKey(key))
        entry += u' ' + unit;
    return entry;
}

QString describeActivityMetadata(const ActivityMetadata &metadata, const QString &language)
{
    return describeActivityMetadata(metadata, language, {});
}

QString describeActivityMetadata(const ActivityMetadata &metadata, const QString &language,
                                 const QStringList &leftOut)
{
    if (metadata.isEmpty())
        return {};
    // Returns a pointer to the first entry with the key, or null when it is absent. A null result
    // therefore differs from a key that is present with a JSON null, which matters for the
    // settings test below.
    const auto find = [&](const QString &key) -> const QJsonValue * {
        for (const auto &entry : metadata) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    };
    const QJsonValue *field = find(QStringLiteral("field"));
    const QJsonValue *from = find(QStringLiteral("from"));
    const QJsonValue *to = find(QStringLiteral("to"));
    // A settings change needs all three keys and replaces the whole description: other entries are
    // not listed and leftOut is not consulted. For "tax_percent" from 8 to 10 the English text is
    // "Tax: 8% → 10%". The raw field name is passed on because it decides both the formatting and
    // the masking of the two values.
    if (field && from && to) {
        const QString name = activityValueAsText(*field, language);
        return settingFieldLabel(name, language) + QStringLiteral(": ") + settingValueText(name, *from, language)
            + QString::fromUtf8(" → ") + settingValueText(name, *to, language);
    }
    const QJsonValue *unitValue = find(QStringLiteral("unit"));
    // The unit is folded into the quantities only if there is a quantity to carry it. Without one,
    // it stays an ordinary entry and is listed under its own label.
    const bool unitMode = unitValue && unitValue->isString() && !unitValue->toString().isEmpty()
        && (find(QStringLiteral("quantity")) || find(QStringLiteral("counted_quantity"))
            || find(QStringLiteral("result_quantity")));
    const QString unit = unitMode ? unitValue->toString() : QString();
    QString text;
    for (const auto &[key, value] : metadata) {
        // These identifiers are left out whatever their value, although "order_id" does have a
        // label in keyTable for callers that word a single entry.
        if (key == QLatin1StringView("to_staff_id") || key == QLatin1StringView("order_id") || key == QLatin1StringView("delivery_staff_id"))
            continue;
        if ((unitMode && key == QLatin1StringView("unit")) || leftOut.contains(key))
            continue;
        // A blank "to_name" is kept because metadataValueText gives an empty or null one a meaning
        // of its own, namely that the delivery was unassigned.
        if (key != QLatin1StringView("to_name") && isBlankActivityValue(value))
            continue;
        // Testing the text built so far, rather than the position in the loop, keeps skipped
        // entries from leaving a stray separator. Quantity 5, unit "kg" and an empty reason give
        // just "Quantity: 5 kg".
        if (!text.isEmpty())
            text += u" • ";
        text += metadataEntryText(key, value, language, unit);
    }
    return text;
}

}  // namespace quoven
