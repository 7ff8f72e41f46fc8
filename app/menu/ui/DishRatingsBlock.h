#pragma once

#include "reports/DishRatings.h"
#include "core/state/AsyncValue.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace quoven {

class ChoicePill;
class ProviderContainer;
template<class T>
class AsyncValueView;

// How customers rated each dish in a range: the title with the three sort
// chips ("Bị chê nhiều" first), and the report of the range and sort with
// its loading, failure and data faces. The sort starts at "worst" and stays
// when the range changes.
class DishRatingsBlock final : public QWidget
{
    Q_OBJECT
public:
    DishRatingsBlock(ProviderContainer &container, QString from, QString to, QWidget *parent = nullptr);

    void setRange(const QString &from, const QString &to);
    void setSort(const QString &sort);
    QString sort() const { return m_sort; }
    QString key() const;
    QList<ChoicePill *> sortChips() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void subscribe();
    void rebuildChips();
    void placeHeader();
    QWidget *makeBoard(const DishRatingsReport &report);

    ProviderContainer &m_container;
    AppLocalizations m_texts;
    QString m_from;
    QString m_to;
    QString m_sort = QStringLiteral("worst");
    QString m_subscribedKey;
    Subscription m_subscription;
    QWidget *m_title;
    QWidget *m_chipRow;
    QHBoxLayout *m_chipLayout;
    QVBoxLayout *m_headerLayout;
    QList<QPointer<ChoicePill>> m_chips;
    AsyncValueView<DishRatingsReport> *m_view;
    bool m_wrapped = false;
};

}  // namespace quoven
