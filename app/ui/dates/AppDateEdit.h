#pragma once

#include <QDateEdit>

namespace quoven {

// The control set's date field as the app shows it: day, month and year as
// "dd/MM/yyyy", a calendar that pops up with weeks from Monday, and a width
// that holds every date it can show. Qt sizes a date field on the texts of
// its first and last dates; in the app's font, whose digits differ in
// width, most dates between are wider, and the field cut the year's last
// digit ("25/12/202").
class AppDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit AppDateEdit(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The field's size for its widest text: every digit the widest one,
    // every month name the longest.
    QSize wholeTextSize() const;
};

}  // namespace quoven
