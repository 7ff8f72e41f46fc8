#include "ui/SubmitHint.h"

#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"

namespace quoven {

SubmitHint::SubmitHint(const QString &text, Qt::Alignment align, const QString &key, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(key);
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setAlignment(align | Qt::AlignTop);
    setFont(appFont(13, 400));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, palette::muted);
    setPalette(pal);
    // Line height 1.35 of 13 px: the extra leading split above and below.
    setContentsMargins(0, 2, 0, 2);
}

}  // namespace quoven
