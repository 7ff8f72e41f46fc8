/*
 * Folds text one code point at a time, looking accented letters up in a table built on first use
 * and shared by later calls. Combining marks are skipped, ASCII bypasses the table, and characters
 * without an entry pass through. Lower-casing comes last.
 */
#include "ui/Folding.h"

#include <QHash>

namespace quoven {

namespace {

// Capital accented forms map straight to the lower-case plain letter. "đ" needs its entry because
// Unicode gives it no decomposition into "d" and a mark.
const QHash<char32_t, char16_t> &foldingTable()
{
    static const QHash<char32_t, char16_t> table = [] {
        const std::pair<char16_t, const char16_t *> forms[] = {
            {u'a', u"àáạảãâầấậẩẫăằắặẳẵ"}, {u'e', u"èéẹẻẽêềếệểễ"}, {u'i', u"ìíịỉĩ"},
            {u'o', u"òóọỏõôồốộổỗơờớợởỡ"}, {u'u', u"ùúụủũưừứựửữ"}, {u'y', u"ỳýỵỷỹ"},
            {u'd', u"đ"},
            {u'a', u"ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ"}, {u'e', u"ÈÉẸẺẼÊỀẾỆỂỄ"}, {u'i', u"ÌÍỊỈĨ"},
            {u'o', u"ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ"}, {u'u', u"ÙÚỤỦŨƯỪỨỰỬỮ"}, {u'y', u"ỲÝỴỶỸ"},
            {u'd', u"Đ"},
        };
        QHash<char32_t, char16_t> map;
        for (const auto &[plain, accented] : forms) {
            // Every form here is one UTF-16 unit.
            for (const char16_t *p = accented; *p; ++p)
                map.insert(char32_t(*p), plain);
        }
        return map;
    }();
    return table;
}

}  // namespace

QString foldVietnamese(QStringView text)
{
    if (text.isEmpty())
        return {};
    const auto &table = foldingTable();
    QString out;
    out.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so a character such as an emoji is looked up
    // whole and split again when written out.
    for (const uint codePoint : text.toString().toUcs4()) {
        const char32_t cp = codePoint;
        if (cp < 0x80) {
            out += QChar(char16_t(cp));  // nothing to fold, and most text is plain
            continue;
        }
        if (cp >= 0x0300 && cp <= 0x036F)
            continue;  // combining marks of decomposed input
        const auto found = table.constFind(cp);
        if (found != table.constEnd())
            out += QChar(*found);
        else if (QChar::requiresSurrogates(cp))
            out += QChar(QChar::highSurrogate(cp)), out += QChar(QChar::lowSurrogate(cp));
        else
            out += QChar(char16_t(cp));
    }
    // The table yields lower case already; this is for ASCII capitals and letters it does not
    // list.
    return out.toLower();
}

}  // namespace quoven
