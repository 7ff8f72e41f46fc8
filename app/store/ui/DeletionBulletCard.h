#pragma once

#include "core/texts/AppTexts.h"
#include "ui/AppCard.h"

#include <QStringList>

namespace quoven {

// One bullet line: "•  " and the text, which takes the free width and
// wraps.
class DeletionBulletLine final : public QWidget
{
    Q_OBJECT
public:
    explicit DeletionBulletLine(const QString &text, QWidget *parent = nullptr);
};

// A white bordered card with a semi-bold title over bullet lines, 4 px
// apart. What a store deletion does and what it keeps.
class DeletionBulletCard final : public AppCard
{
    Q_OBJECT
public:
    DeletionBulletCard(const QString &title, const QStringList &lines, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QStringList lines() const { return m_lines; }

private:
    QString m_title;
    QStringList m_lines;
};

// "Cái gì được giữ, cái gì mất" / "What is kept, what is lost" and its
// lines: the records, the staff files, with `accountsLine` the sign-in
// accounts that stay, and the uploaded photos.
QString keptAndLostTitle(const AppLocalizations &texts);
QStringList keptAndLostLines(const AppLocalizations &texts, bool accountsLine);

}  // namespace quoven
