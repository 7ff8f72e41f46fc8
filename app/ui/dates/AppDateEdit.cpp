/*
 * Sets up the date field and widens both of Qt's size hints to fit the widest text the field can
 * show, measured in the current font at each call.
 */
#include "ui/dates/AppDateEdit.h"

#include "ui/dates/MondayFirstCalendar.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace quoven {

AppDateEdit::AppDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    // The popup has to be on first: Qt refuses a calendar widget while it is off.
    setCalendarPopup(true);
    setCalendarWidget(new MondayFirstCalendar(this));
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

QSize AppDateEdit::wholeTextSize() const
{
    const QFontMetrics metrics(font());
    QChar widestDigit = u'0';
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QChar(digit);
    }
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month. If 8 is the widest digit, 28/01/2000 is measured as
        // 88/88/8888, which no real date exceeds.
        QString text = textFromDateTime(QDateTime(QDate(2000, month, 28), QTime(0, 0)));
        for (QChar &c : text) {
            if (c.isDigit())
                c = widestDigit;
        }
        // As Qt measures a date field: the text, a space, and room for the
        // cursor.
        widest = std::max(widest, metrics.horizontalAdvance(text + u' ') + 2);
    }
    // The style adds the frame and buttons around the text.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize content(widest, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, content, this);
}

QSize AppDateEdit::sizeHint() const
{
    return QDateEdit::sizeHint().expandedTo(wholeTextSize());
}

QSize AppDateEdit::minimumSizeHint() const
{
    return QDateEdit::minimumSizeHint().expandedTo(wholeTextSize());
}

}  // namespace quoven
