/*
 * Reduces a store name to one or two capitals. storeMonogram() splits the name into words, steps
 * over leading phrases from genericPhrases() while something usable follows them, drops words that
 * hasMeaningfulCharacter() rejects, and joins the first characters of the next two. Phrases are
 * compared in lower case, but the letters come from the words as typed.
 */
#include "ui/StoreMonogram.h"

#include "ui/Format.h"

#include <QRegularExpression>

namespace quoven {

namespace {

// Tested in this order.
const QList<QStringList> &genericPhrases()
{
    static const QList<QStringList> phrases = {
        {QStringLiteral("cà"), QStringLiteral("phê")},   {QStringLiteral("ca"), QStringLiteral("phe")},
        {QStringLiteral("nhà"), QStringLiteral("hàng")}, {QStringLiteral("nha"), QStringLiteral("hang")},
        {QStringLiteral("trà"), QStringLiteral("sữa")},  {QStringLiteral("tra"), QStringLiteral("sua")},
        {QStringLiteral("quán")}, {QStringLiteral("tiệm")}, {QStringLiteral("bếp")},
        {QStringLiteral("cafe")}, {QStringLiteral("café")}, {QStringLiteral("coffee")},
    };
    return phrases;
}

// A digit, or a letter that has case: what a monogram can be made of.
bool hasMeaningfulCharacter(const QString &word)
{
    // toUcs4() joins surrogate pairs, so a letter outside the basic plane is tested whole.
    // Punctuation, emoji and caseless scripts such as Chinese pass neither test.
    for (const uint cp : word.toUcs4()) {
        if (cp >= U'0' && cp <= U'9')
            return true;
        if (QChar::toLower(cp) != QChar::toUpper(cp))
            return true;
    }
    return false;
}

}  // namespace

QString storeMonogram(QStringView name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Typed names may arrive decomposed; the phrases are composed.
    const QStringList words = name.trimmed().toString().normalized(QString::NormalizationForm_C)
                                  .split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QStringList lower;
    for (const QString &w : words)
        lower << w.toLower();

    qsizetype p = 0;
    // Each pass skips one phrase, so several can go: "Quán Cà Phê 24 Giờ" moves p from 0 to 1,
    // then to 3, and yields "2G".
    for (;;) {
        const QStringList *match = nullptr;
        for (const QStringList &phrase : genericPhrases()) {
            // A phrase longer than the words left cannot match, and comparing it would read past
            // the end of lower.
            if (p + phrase.size() > lower.size())
                continue;
            bool equal = true;
            for (qsizetype i = 0; i < phrase.size() && equal; ++i)
                equal = lower.at(p + i) == phrase.at(i);
            if (equal) {
                match = &phrase;
                break;
            }
        }
        if (!match)
            break;
        bool meaningfulAfter = false;
        for (qsizetype i = p + match->size(); i < words.size() && !meaningfulAfter; ++i)
            meaningfulAfter = hasMeaningfulCharacter(words.at(i));
        if (!meaningfulAfter)
            break;  // a name made only of generic words keeps them
        p += match->size();
    }

    QStringList rest = words.mid(p);
    QStringList kept;
    for (const QString &w : rest) {
        if (hasMeaningfulCharacter(w))
            kept << w;
    }
    // Only symbols are left, as in "★ ★", so they are used as they stand. rest is never empty
    // here, because p moves on only when a later word exists; first() relies on that.
    if (kept.isEmpty())
        kept = rest;
    QString result = firstCharacters(kept.first(), 1);
    if (kept.size() >= 2)
        result += firstCharacters(kept.at(1), 1);
    return result.toUpper();
}

}  // namespace quoven
