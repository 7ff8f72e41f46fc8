#pragma once

#include <QList>
#include <QString>
#include <memory>

class QLineEdit;

namespace quoven {

// The text of an input box with its selection (base == extent: a cursor) and
// the range an input method is composing (-1: none).
struct EditingValue
{
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;
    int composingStart = -1;
    int composingEnd = -1;

    static EditingValue withCursorAtEnd(const QString &text)
    {
        return EditingValue{text, int(text.size()), int(text.size()), -1, -1};
    }
    bool operator==(const EditingValue &) const = default;
};

// Turns an edit (old value -> new value) into the value the box shows.
class TextInputFormatter
{
public:
    virtual ~TextInputFormatter() = default;
    virtual EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const = 0;
};
using TextInputFormatterPtr = std::shared_ptr<const TextInputFormatter>;

// Keeps the digits and writes them grouped with "." ("12345" -> "12.345");
// with allowNegative a leading "-" stays (alone when there are no digits).
class DigitsOnlyInputFormatter final : public TextInputFormatter
{
public:
    explicit DigitsOnlyInputFormatter(bool allowNegative = false)
        : m_allowNegative(allowNegative)
    {
    }
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;

private:
    bool m_allowNegative;
};

// Upper-cases the text, keeping the selection.
class UpperCaseInputFormatter final : public TextInputFormatter
{
public:
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;
};

// Capitalises the first letter of each word as it is typed (names of people
// and stores); letters the person typed in capitals or corrected later stay.
class WordCapitalInputFormatter final : public TextInputFormatter
{
public:
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;
};

// Cuts the text to its first `cap` user-perceived characters.
class CharacterCapInputFormatter final : public TextInputFormatter
{
public:
    explicit CharacterCapInputFormatter(int cap = 300)
        : m_cap(cap)
    {
    }
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;

private:
    int m_cap;
};

// Lets only the given characters through, ungrouped ("0123456789" for a
// count of minutes, "0123456789-" for a typed date); the cursor keeps its
// place among the characters that stay.
class AllowedCharactersInputFormatter final : public TextInputFormatter
{
public:
    explicit AllowedCharactersInputFormatter(QString allowed)
        : m_allowed(std::move(allowed))
    {
    }
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;

private:
    QString m_allowed;
};

// Keeps a one-line box on one line whatever is pasted or dropped into it: a
// run of line breaks (LF, CR, CR LF, the Unicode line and paragraph
// separators) between words becomes one space, line breaks at either end
// go, and a tab becomes a space. Typed text never holds these, so only an
// insert changes.
class OneLineInputFormatter final : public TextInputFormatter
{
public:
    EditingValue formatEditUpdate(const EditingValue &oldValue, const EditingValue &newValue) const override;
};

// Runs the formatters, in order, on every edit the user makes in the box.
void installInputFormatters(QLineEdit *edit, QList<TextInputFormatterPtr> formatters);
// The same behind the one-line formatter: every one-line box of the kit.
void installOneLineFormatters(QLineEdit *edit, QList<TextInputFormatterPtr> formatters = {});

}  // namespace quoven
