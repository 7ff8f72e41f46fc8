/*
 * Derives a list of damaged variants from one seed input, with every choice drawn from a single
 * generator started from the caller's number. Each variant starts again from the seed and takes
 * one to three changes, each applied to the result of the one before. For JSON a change is made
 * about half the time on the parsed tree and otherwise on the raw bytes; other input gets byte
 * changes only. Because all draws come from one sequence, adding, dropping or reordering a pick
 * changes the variants that follow.
 */
#include "FuzzMutations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <random>

namespace quoven::fuzz {

namespace {

// std::mt19937 is the same everywhere; the standard distributions are not,
// so picks are taken modulo.
class Picker
{
public:
    explicit Picker(quint32 seed) : m_engine(seed) {}
    // Gives 0 to n - 1, and 0 for n == 0, where the modulo would divide by zero.
    quint32 below(quint32 n) { return n == 0 ? 0 : quint32(m_engine() % n); }
    // The list must not be empty, as index 0 would be out of range. The result refers into the
    // list, so the list has to outlive it.
    template<class T>
    const T &oneOf(const QList<T> &list) { return list.at(qsizetype(below(quint32(list.size())))); }

private:
    std::mt19937 m_engine;
};

// The keys readers look up, to graft onto objects with a wrong type.
const QStringList &knownKeys()
{
    static const QStringList keys{
        QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("status"), QStringLiteral("items"),
        QStringLiteral("data"), QStringLiteral("type"), QStringLiteral("title"), QStringLiteral("body"),
        QStringLiteral("price"), QStringLiteral("quantity"), QStringLiteral("created_at"), QStringLiteral("error"),
        QStringLiteral("code"), QStringLiteral("retry_after"), QStringLiteral("role"), QStringLiteral("permissions"),
        QStringLiteral("access_token"), QStringLiteral("table_id"), QStringLiteral("call_id"), QStringLiteral("rows"),
        QStringLiteral("store_id"), QStringLiteral("khoa"), QStringLiteral("so_lan_gui"), QStringLiteral("phien_ban"),
        QStringLiteral("workplace_count"), QStringLiteral("days_left"), QStringLiteral("exp"), QStringLiteral("total"),
    };
    return keys;
}

// Values at or past the edges of number types: 2147483648.0 is one more than a signed 32-bit
// integer holds, -2147483649.0 one less, and 9223372036854775808.0 is 2^63, one past the signed
// 64-bit maximum. 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is stored as
// 9007199254740992.
const QList<double> &hostileNumbers()
{
    static const QList<double> numbers{1e300, -1e300, 2147483648.0, -2147483649.0, 9223372036854775808.0,
                                       -9.3e18, 1.5, -0.5, 18.5, 1e-300, 4294967296.0, 9007199254740993.0,
                                       -1.0, 0.0};
    return numbers;
}

// Drawn without a look at the value it replaces, so now and then the type stays the same.
QJsonValue otherTyped(Picker &pick)
{
    switch (pick.below(8)) {
    case 0: return QJsonValue(QStringLiteral("x"));
    case 1: return QJsonValue(pick.oneOf(hostileNumbers()));
    case 2: return QJsonValue(QJsonValue::Null);
    case 3: return QJsonValue(true);
    case 4: return QJsonArray{QJsonValue(1), QJsonValue(QStringLiteral("a"))};
    case 5: return QJsonObject{{QStringLiteral("id"), 1}};
    case 6: return QJsonValue(QString());
    default: return QJsonValue(7);
    }
}

// treeChange casts a number from 0 to 4 to this type, so a new enumerator also needs a higher
// bound there.
enum class TreeChange { retype, nullify, remove, number, graftKey };

// Counts the value itself and everything nested in it: {"a":[1,2]} has 4 nodes. It has to count
// the same nodes that changedAt visits, or some targets would miss the tree.
int nodeCount(const QJsonValue &v)
{
    int n = 1;
    if (v.isArray())
        for (const QJsonValue &e : v.toArray())
            n += nodeCount(e);
    else if (v.isObject())
        for (const QJsonValue &e : v.toObject())
            n += nodeCount(e);
    return n;
}

// Rebuilds `v` with the change made at the node numbered `target` (pre-order).
// A removal takes the node out of its parent; at the root it nulls it.
QJsonValue changedAt(const QJsonValue &v, int &target, TreeChange change, Picker &pick, bool &removeMe)
{
    // The countdown is shared by reference across the whole walk. For {"a":[1,2]} and target 2,
    // the object lowers it to 1, the array to 0, and the element 1 is hit; a removal there gives
    // {"a":[2]}.
    if (target-- == 0) {
        switch (change) {
        case TreeChange::retype: return otherTyped(pick);
        case TreeChange::nullify: return QJsonValue(QJsonValue::Null);
        case TreeChange::number: return QJsonValue(pick.oneOf(hostileNumbers()));
        // Only the parent can leave a node out, so this just raises the flag; the returned value
        // is then ignored.
        case TreeChange::remove: removeMe = true; return v;
        case TreeChange::graftKey: {
            // A value that is no object is first wrapped in one, so there is always something to
            // graft onto. Inserting a key that exists replaces its value.
            QJsonObject o = v.isObject() ? v.toObject() : QJsonObject{{QStringLiteral("value"), v}};
            o.insert(pick.oneOf(knownKeys()), otherTyped(pick));
            return o;
        }
        }
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray()) {
            bool gone = false;
            // After the hit the target is -1, and the remaining siblings are copied whole without
            // being walked.
            const QJsonValue changed = target >= 0 ? changedAt(e, target, change, pick, gone) : e;
            if (!gone)
                out.append(changed);
        }
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject in = v.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            bool gone = false;
            const QJsonValue changed = target >= 0 ? changedAt(it.value(), target, change, pick, gone) : it.value();
            if (!gone)
                out.insert(it.key(), changed);
        }
        return out;
    }
    return v;
}

QByteArray jsonText(const QJsonValue &v)
{
    if (v.isObject())
        return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar, as a server might send one.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only an object or an array, so a scalar is written inside an array and
    // the brackets are cut off: [7] becomes 7.
    return wrapped.mid(1, wrapped.size() - 2);
}

// An empty result means the text did not parse, which is common after an earlier byte change; the
// caller then falls back to textChange. A successful change is never empty, as even a removed root
// gives "null".
QByteArray treeChange(const QByteArray &text, Picker &pick)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    const QJsonValue root = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    int target = int(pick.below(quint32(nodeCount(root))));
    bool gone = false;
    const auto change = TreeChange(pick.below(5));
    const QJsonValue changed = changedAt(root, target, change, pick, gone);
    return jsonText(gone ? QJsonValue(QJsonValue::Null) : changed);
}

// Changes made on the text itself, where a parsed tree cannot hold them.
QByteArray textChange(QByteArray text, FuzzInput input, Picker &pick)
{
    const int size = int(text.size());
    // The range includes the end of the text, so insertions can also append.
    const int at = int(pick.below(quint32(size + 1)));
    // The last two kinds, deep nesting and the added key, are drawn for JSON only.
    switch (pick.below(input == FuzzInput::json ? 10 : 8)) {
    case 0:  // truncated
        return text.left(at);
    case 1: {  // a range deleted
        // Between 1 and the number of bytes left: with size 10 and at 7 it is 1 to 3. At the very
        // end there is nothing to remove and the text stays as it is.
        const int length = int(pick.below(quint32(std::max(1, size - at)))) + 1;
        return text.remove(at, length);
    }
    case 2: {  // invalid UTF-8: a lone continuation, an overlong form, a surrogate, a bad start byte
        static const QList<QByteArray> bad{QByteArray("\x80"), QByteArray("\xC0\xAF"), QByteArray("\xED\xA0\x80"),
                                           QByteArray("\xFF\xFE"), QByteArray("\xC3\x28"), QByteArray("\xF4\x90\x80\x80")};
        return text.insert(at, pick.oneOf(bad));
    }
    case 3:  // a flipped byte
        if (size > 0)
            text[qsizetype(pick.below(quint32(size)))] ^= char(1u << pick.below(8));
        return text;
    case 4: {  // inserted bytes of the formats' own syntax
        static const QList<QByteArray> bits{"\"", "\\", "{", "}", "[", "]", ",", ":", "%", "%00", "\r\n", "\n\n",
                                            "&", "=", "?", "/", ".", "..", "\0", " ", "\\u0000", "\\ud800"};
        return text.insert(at, pick.oneOf(bits));
    }
    case 5:  // a long run
        return text.insert(at, QByteArray(int(pick.below(3) + 1) * 40000, 'a'));
    case 6:  // repeated
        return text + text;
    case 7:  // a number past every range, in text
        return text.insert(at, pick.below(2) ? QByteArrayLiteral("1e400") : QByteArrayLiteral("-99999999999999999999999"));
    case 8: {  // deep nesting around a value
        const int depth = pick.below(2) ? 200 : 5000;
        const bool arrays = pick.below(2);
        const QByteArray open = arrays ? QByteArrayLiteral("[") : QByteArrayLiteral("{\"a\":");
        const QByteArray close = arrays ? QByteArrayLiteral("]") : QByteArrayLiteral("}");
        // An empty text gets a 1 as its core, because {"a":} would not be valid. At depth 2 the
        // result would be {"a":{"a":1}}.
        return open.repeated(depth) + (text.isEmpty() ? QByteArrayLiteral("1") : text) + close.repeated(depth);
    }
    default: {  // a duplicated key: the first member again, with another type
        const qsizetype brace = text.indexOf('{');
        if (brace < 0)
            return text;
        // The key is drawn from the dictionary, so it is a duplicate only if the object already
        // has it.
        const QByteArray key = pick.oneOf(knownKeys()).toUtf8();
        QByteArray member = "\"" + key + "\":" + jsonText(otherTyped(pick));
        // Decides on the comma: {} becomes {"id":7}, while {"a":1} becomes {"id":7,"a":1}.
        const bool empty = text.size() > brace + 1 && text.at(brace + 1) == '}';
        return text.insert(brace + 1, empty ? member : member + ",");
    }
    }
}

}  // namespace

QList<QByteArray> fuzzMutations(const QByteArray &seed, FuzzInput input, quint32 randomSeed, int count)
{
    Picker pick(randomSeed);
    QList<QByteArray> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QByteArray mutant = seed;
        const int changes = int(pick.below(3)) + 1;
        for (int c = 0; c < changes; ++c) {
            QByteArray next;
            if (input == FuzzInput::json && pick.below(2))
                next = treeChange(mutant, pick);
            // Reached when no tree change was drawn as well as when the text could not be parsed,
            // so each round makes its change one way or the other.
            if (next.isEmpty())
                next = textChange(mutant, input, pick);
            mutant = next;
        }
        out.append(mutant);
    }
    return out;
}

}  // namespace quoven::fuzz
