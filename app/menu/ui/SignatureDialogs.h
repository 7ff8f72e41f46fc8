#pragma once

#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace quoven {

class ChoicePill;
class DialogRoute;

// The dialog content that picks one dish for the signature block: a search
// over the dish and category names (accents folded) and the list of the
// given dishes; a press on a row closes the route with the dish's id.
class SignatureItemPicker final : public QWidget
{
    Q_OBJECT
public:
    SignatureItemPicker(DialogRoute &route, AppLocalizations texts, QList<MenuItem> items,
                        QHash<QString, QString> categoryNames, QWidget *parent = nullptr);

    // The dishes the list shows now, in the given order.
    QList<MenuItem> shownItems() const { return m_shown; }
    void setQueryText(const QString &typed);

private:
    void rebuild();

    DialogRoute &m_route;
    AppLocalizations m_texts;
    QList<MenuItem> m_items;
    QHash<QString, QString> m_categoryNames;
    QString m_query;
    QList<MenuItem> m_shown;
    QWidget *m_listBox = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QPointer<QWidget> m_listContent;
};

// Opens the picker; the chosen dish's id, none on Cancel.
QCoro::Task<std::optional<QString>> showSignatureItemPicker(QWidget *context, AppLocalizations texts,
                                                            QList<MenuItem> items,
                                                            QHash<QString, QString> categoryNames);

// A picture address the kit's loader refuses stands in for a missing one,
// so a dish without a picture shows the broken-picture tile, not a monogram.
QString signaturePictureAddress(const QString &imageUrl);

// The day `days` − 1 after the store's today, "yyyy-MM-dd": a pick of that
// many days counting today.
QString pinDaysValue(int days, const QDate &today);

// How long one dish stays picked: 7, 14 or 30 days, no end date ("") or a
// day from the calendar (today to today + 366). Pin closes the route with
// the value, "" included.
class PinDishDialog final : public QWidget
{
    Q_OBJECT
public:
    PinDishDialog(DialogRoute &route, AppLocalizations texts, QString name, QString current, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    // The calendar's bounds and the day it opens on.
    QDate firstDay() const;
    QDate lastDay() const;
    QDate calendarStartDay() const;
    // Opens the calendar and takes its day while the dialog is shown.
    void pickDate();

private:
    void refresh();

    DialogRoute &m_route;
    AppLocalizations m_texts;
    QString m_value;
    QList<QPair<ChoicePill *, std::optional<int>>> m_dayPills;  // none: no end date
    ChoicePill *m_pickPill = nullptr;
    QWidget *m_result = nullptr;
};

// The last day chosen, "" for no end date; none when cancelled.
QCoro::Task<std::optional<QString>> showPinDialog(QWidget *context, AppLocalizations texts, QString name,
                                                  std::optional<QString> current);

}  // namespace quoven
