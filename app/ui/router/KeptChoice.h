#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace quoven {

// One thing the user picked on a page (a tab, a filter, a week, a typed
// search) that stays when a language switch builds the page again. The
// widget that shows it notes every pick with keep(); the widget built in its
// place takes the value over with carryOver() while the new page is built.
// A page opened again later starts afresh.
//
//   const KeptChoice chosenTab(QStringLiteral("leave.tab"));
//   if (const QVariant kept = chosenTab.carryOver(this); kept.isValid())
//       selectTab(kept.toInt());
//   ...
//   chosenTab.keep(this, tab);
class KeptChoice
{
public:
    explicit KeptChoice(QString key)
        : m_key(std::move(key))
    {
    }

    // Notes `value` as the choice shown on `holder`.
    void keep(QWidget *holder, const QVariant &value) const;
    // The choice the page being replaced kept; invalid outside a rebuild or
    // when it kept none. A value found is noted on `holder` at once: it then
    // stays over the next rebuild too, however many switches come in a row,
    // without the user picking it again.
    QVariant carryOver(QWidget *holder) const;

    const QString &key() const { return m_key; }

private:
    QString m_key;
};

}  // namespace quoven
