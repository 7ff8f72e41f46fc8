/*
 * Rewrites what a user enters in a line edit before the box takes it. Each formatter is a function
 * from the old and the new value to the value to show, and holds no state that changes. The
 * validator at the end of the file joins them to the box: it passes the edit through the chain,
 * each formatter receiving the result of the one before it, and remembers the final value as the
 * old value of the next edit. The order of the list therefore matters.
 */
#include "ui/InputFormatters.h"

#include <algorithm>

#include "ui/Format.h"

#include <QLineEdit>
#include <QValidator>

namespace quoven {

EditingValue DigitsOnlyInputFormatter::formatEditUpdate(const EditingValue &, const EditingValue &newValue) const
{
    QString digits;
    // Only ASCII digits pass; grouping dots from the last round are dropped here and put back
    // below. With negatives allowed, "-0012345" becomes "-12.345".
    for (QChar c : newValue.text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    // Leading zeros go, as they would in a number; one zero stays.
    qsizetype zeros = 0;
    while (zeros + 1 < digits.size() && digits[zeros] == u'0')
        ++zeros;
    digits.remove(0, zeros);

    bool negative = false;
    // The sign is read from the raw text, since the digit loop has dropped it. It counts only as
    // the first character after white space, so "5-" is not negative.
    if (m_allowNegative) {
        qsizetype first = 0;
        while (first < newValue.text.size() && newValue.text[first].isSpace())
            ++first;
        negative = first < newValue.text.size() && newValue.text[first] == u'-';
    }
    QString grouped;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes in where the digits still to come are a multiple of three: for five digits
        // that is at i = 2, giving "12.345".
        if (i > 0 && (n - i) % 3 == 0)
            grouped += u'.';
        grouped += digits[i];
    }
    if (negative)
        grouped.prepend(u'-');
    return EditingValue::withCursorAtEnd(grouped);
}

EditingValue WordCapitalInputFormatter::formatEditUpdate(const EditingValue &oldValue,
                                                         const EditingValue &newValue) const
{
    // Only a growing text is looked at, and only its new characters: a
    // letter lowered on purpose afterwards is left alone.
    if (newValue.text.size() <= oldValue.text.size())
        return newValue;
    const int inserted = int(newValue.text.size() - oldValue.text.size());
    // The new characters are taken to be those that end at the cursor. Going from "an" to "an b"
    // with the cursor at 4 checks indexes 2 and 3 and capitalises the "b". The lower bound of the
    // clamp keeps the loop from starting below 0.
    const int end = std::clamp(newValue.selectionExtent, inserted, int(newValue.text.size()));
    EditingValue out = newValue;
    for (int i = end - inserted; i < end; ++i) {
        const bool wordStart = i == 0 || out.text.at(i - 1).isSpace();
        if (wordStart && out.text.at(i).isLower())
            out.text[i] = out.text.at(i).toUpper();
    }
    return out;
}

EditingValue UpperCaseInputFormatter::formatEditUpdate(const EditingValue &, const EditingValue &newValue) const
{
    const QString upper = newValue.text.toUpper();
    if (upper == newValue.text)
        return newValue;
    EditingValue out = newValue;
    out.text = upper;
    // Upper-casing can lengthen a text (ß -> SS); keep the selection inside it.
    out.selectionBase = std::min<int>(out.selectionBase, int(upper.size()));
    out.selectionExtent = std::min<int>(out.selectionExtent, int(upper.size()));
    out.composingStart = out.composingEnd = -1;
    return out;
}

EditingValue CharacterCapInputFormatter::formatEditUpdate(const EditingValue &, const EditingValue &newValue) const
{
    const QString capped = firstCharacters(newValue.text, m_cap);
    // The cap counts user-perceived characters while size() counts UTF-16 units, so the test
    // compares lengths before and after the cut instead of comparing with the cap. An uncut text
    // keeps its cursor; a cut one gets it at the end.
    if (capped.size() == newValue.text.size())
        return newValue;
    return EditingValue::withCursorAtEnd(capped);
}

EditingValue AllowedCharactersInputFormatter::formatEditUpdate(const EditingValue &,
                                                               const EditingValue &newValue) const
{
    QString kept;
    int cursor = 0;
    // The new cursor is the number of kept characters before the far end of the selection: with
    // digits allowed, "12a3" with the cursor at 3 becomes "123" with the cursor at 2.
    const int end = std::max(newValue.selectionBase, newValue.selectionExtent);
    for (int i = 0; i < newValue.text.size(); ++i) {
        if (!m_allowed.contains(newValue.text.at(i)))
            continue;
        kept.append(newValue.text.at(i));
        if (i < end)
            ++cursor;
    }
    if (kept.size() == newValue.text.size())
        return newValue;
    return EditingValue{kept, cursor, cursor, -1, -1};
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

// Finds the inserted stretch by comparing both ends with the old text, cleans it, and carries the
// cursor along. Pasting "X", two line feeds, "Y" and a line feed between the letters of "ab" gives
// "aX Yb": the inner run becomes one space, the last break goes, and the cursor lands after the
// "Y".
EditingValue OneLineInputFormatter::formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const
{
    const QString &in = newValue.text;
    if (std::none_of(in.cbegin(), in.cend(), [](QChar c) { return isLineBreak(c) || c == u'\t'; }))
        return newValue;
    // What the edit put in: the new text between what it kept of the old
    // at either end. Its own line breaks at its ends go (a line copied with
    // its end), those inside become a space.
    const QString &was = oldValue.text;
    qsizetype kept = 0;
    while (kept < was.size() && kept < in.size() && was.at(kept) == in.at(kept))
        ++kept;
    qsizetype keptAfter = 0;
    // Bounded by what the prefix left over, so that no character is counted at both ends, as could
    // happen with repeated letters.
    while (keptAfter < was.size() - kept && keptAfter < in.size() - kept
           && was.at(was.size() - 1 - keptAfter) == in.at(in.size() - 1 - keptAfter))
        ++keptAfter;
    const qsizetype from = kept;
    const qsizetype to = in.size() - keptAfter;
    const int cursorIn = std::clamp(newValue.selectionExtent, 0, int(in.size()));

    QString out = in.left(from);
    out.reserve(in.size());
    int cursorOut = cursorIn <= from ? cursorIn : -1;
    bool wrote = false;  // a character of the insert written
    for (qsizetype i = from; i < to;) {
        if (!isLineBreak(in.at(i))) {
            out.append(in.at(i) == u'\t' ? QChar(u' ') : in.at(i));
            wrote = true;
            ++i;
        } else {
            qsizetype end = i;
            while (end < to && isLineBreak(in.at(end)))
                ++end;
            // A space is written only between inserted characters: not before the first one, and
            // not when the run reaches the end of the insert.
            if (wrote && end < to)
                out.append(u' ');
            i = end;
        }
        if (cursorOut < 0 && cursorIn <= i)
            cursorOut = int(out.size());
    }
    // The cursor stands in the kept tail. This must run before the tail is appended, while
    // out.size() still marks where it begins; the tail is copied one for one, so the distance
    // holds.
    if (cursorOut < 0)
        cursorOut = int(out.size()) + (cursorIn - int(to));
    // What the edit kept is one line already, unless it came in unformatted.
    for (qsizetype i = to; i < in.size(); ++i)
        out.append(isLineBreak(in.at(i)) || in.at(i) == u'\t' ? QChar(u' ') : in.at(i));
    cursorOut = std::clamp(cursorOut, 0, int(out.size()));
    return EditingValue{out, cursorOut, cursorOut, -1, -1};
}

namespace {

// Formats inside the box's own validation step, so the box never holds, and
// nobody hears, the unformatted text.
class FormattingValidator final : public QValidator
{
public:
    FormattingValidator(QList<TextInputFormatterPtr> formatters, QObject *parent)
        : QValidator(parent)
        , m_formatters(std::move(formatters))
    {
    }

    State validate(QString &input, int &pos) const override
    {
        EditingValue value{input, pos, pos, -1, -1};
        // The formatters all see the same old value; only the new value moves along the chain.
        for (const auto &formatter : m_formatters)
            value = formatter->formatEditUpdate(m_previous, value);
        input = value.text;
        pos = std::clamp(value.selectionExtent, 0, int(input.size()));
        m_previous = value;
        // Edits are corrected and not refused, so the box takes whatever text the chain produced.
        return Acceptable;
    }

private:
    QList<TextInputFormatterPtr> m_formatters;
    // Mutable because validate is const yet has to remember its result for the next edit.
    mutable EditingValue m_previous;
};

}  // namespace

void installInputFormatters(QLineEdit *edit, QList<TextInputFormatterPtr> formatters)
{
    if (!edit || formatters.isEmpty())
        return;
    // A line edit doesn't own its validator, so the edit is made its parent to delete it. This
    // replaces a validator set earlier.
    edit->setValidator(new FormattingValidator(std::move(formatters), edit));
}

void installOneLineFormatters(QLineEdit *edit, QList<TextInputFormatterPtr> formatters)
{
    // Goes first so that the formatters after it are given text already on one line.
    formatters.prepend(std::make_shared<OneLineInputFormatter>());
    installInputFormatters(edit, std::move(formatters));
}

}  // namespace quoven
