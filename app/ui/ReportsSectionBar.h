#pragma once

#include "core/enums/EnumText.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace quoven {

class ProviderContainer;
class ChoicePill;

// The report pages (sales, analytics, stock forecast, customer ratings,
// activity log) have no hub: each shows this bar of the sections the user
// may open, with its own marked.
QUOVEN_ENUM(ReportSection, overview, analytics, ratings, runway, activity)

struct ReportSectionEntry
{
    ReportSection section;
    QString route;
    QString permission;
    std::function<QString(const AppLocalizations &)> label;
};

// The five sections in the bar's order.
const QList<ReportSectionEntry> &reportSectionEntries();

// The owner sees every section ("" as the role when nobody is signed in);
// anyone else those whose permission key they hold.
bool isSectionVisible(const ReportSectionEntry &entry, const QString &role, const QStringList &permissions);

// The pills of the visible sections, the current one selected and inert;
// another pill replaces the location with its route through `replaceLocation`
// (the page hands in the router's replace). Takes no space when fewer than
// two sections are visible and there is no trailing control. Rebuilds when
// the signed-in user or the permission set changes.
class ReportsSectionBar final : public QWidget
{
    Q_OBJECT
public:
    ReportsSectionBar(ProviderContainer &container, ReportSection current,
                      std::function<void(const QString &)> replaceLocation, QWidget *trailing = nullptr,
                      QWidget *parent = nullptr);

    // The pills shown now, in order.
    QList<ChoicePill *> pills() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void applyPadding();

    ProviderContainer &m_container;
    ReportSection m_current;
    std::function<void(const QString &)> m_replace;
    QPointer<QWidget> m_trailing;
    QHBoxLayout *m_layout;
    QPointer<QWidget> m_pillBar;
    QList<QPointer<ChoicePill>> m_pills;
};

}  // namespace quoven
