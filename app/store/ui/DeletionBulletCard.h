#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"

#include <QStringList>

class QLabel;

namespace quoven {

// One bullet line: "•  " and the text, which takes the free width and
// wraps.
class DeletionBulletLine final : public QWidget
{
    Q_OBJECT
public:
    explicit DeletionBulletLine(const QString &text, QWidget *parent = nullptr);
};

// A white bordered card: the named icon (22 px, deep teal) beside a
// semi-bold title over bullet lines, 4 px apart, as the other cards of what
// a deletion does look. What a store deletion does and what it keeps.
class DeletionBulletCard final : public AppCard
{
    Q_OBJECT
public:
    DeletionBulletCard(const QString &icon, const QString &title, const QStringList &lines, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QStringList lines() const { return m_lines; }
    QLabel *iconLabel() const;

private:
    QString m_title;
    QStringList m_lines;
};

// "Cái gì được giữ, cái gì mất" / "What is kept, what is lost" and its
// lines: the records, the staff files, with `accountsLine` the sign-in
// accounts that stay, and the uploaded photos.
QString keptAndLostTitle(const AppLocalizations &texts);
// The icon of that card.
QString keptAndLostIcon();
QStringList keptAndLostLines(const AppLocalizations &texts, bool accountsLine);

}  // namespace quoven
