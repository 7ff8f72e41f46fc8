/*
 * Builds a quantity box whose edits are filtered rather than parsed: the text field is given the
 * formatter, which copies the allowed characters of the new text and recounts the cursor.
 */
#include "menu/ui/StockQuantityField.h"

#include "ui/AppTextField.h"

#include <QLineEdit>

namespace quoven {

EditingValue StockQuantityInputFormatter::formatEditUpdate(const EditingValue &, const EditingValue &newValue) const
{
    EditingValue out;
    int cursor = 0;
    // The cursor lands after the kept characters that stood before it: "12,5" with the cursor at 4
    // becomes "125" with the cursor at 3. A selection collapses to its far end.
    const int wantedCursor = std::max(newValue.selectionBase, newValue.selectionExtent);
    for (qsizetype i = 0; i < newValue.text.size(); ++i) {
        const QChar ch = newValue.text.at(i);
        if ((ch >= u'0' && ch <= u'9') || ch == u'.') {
            out.text.append(ch);
            if (i < wantedCursor)
                ++cursor;
        }
    }
    out.selectionBase = out.selectionExtent = cursor;
    return out;
}

AppTextField *stockQuantityField(ProviderContainer &container, const QString &text, const QString &label,
                                 std::function<void(const QString &)> onChanged)
{
    AppTextField::Settings settings;
    settings.label = label;
    settings.text = text;
    settings.container = &container;
    settings.inputFormatters = {std::make_shared<StockQuantityInputFormatter>()};
    settings.onChanged = std::move(onChanged);
    auto *field = new AppTextField(settings);
    if (QLineEdit *edit = field->lineEdit())
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

}  // namespace quoven
