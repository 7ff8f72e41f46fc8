#pragma once

#include "core/enums/EnumText.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace quoven {

class ChipBar;
class ChoicePill;
class ProviderContainer;

// The sections of the HR pages (people, departments and positions, roster,
// attendance, leave, payroll). The staff, attendance and payroll pages each
// open with the same bar, so it lives in the kit beside the report bar.
QUOVEN_ENUM(HrSection, profile, org, shifts, attendance, leave, payroll)

struct HrSectionEntry
{
    HrSection section;
    QString route;
    QString permission;
    std::function<QString(const AppLocalizations &)> label;
};

// The six sections in the bar's order.
const QList<HrSectionEntry> &hrSectionEntries();

// The pills of the sections the signed-in user may open (the owner all of
// them), the current one selected and inert. A tap on another pill first
// asks `onSection`, which answers true when the page switched in place;
// otherwise the location is replaced with the section's route through
// `replaceLocation` (the page hands in the router's replace). The trailing
// action sits right of the pills from a bar width of 600, above them
// (right-aligned) below that. Rebuilds when the signed-in user or the
// permission set changes.
class HrSectionScaffold final : public QWidget
{
    Q_OBJECT
public:
    HrSectionScaffold(ProviderContainer &container, HrSection current,
                      std::function<void(const QString &)> replaceLocation, QWidget *trailing = nullptr,
                      std::function<bool(HrSection)> onSection = {}, QWidget *parent = nullptr);

    // The pills shown now, in order.
    QList<ChoicePill *> pills() const;
    // Whether the trailing action sits beside the pills (false: above them).
    bool trailingBeside() const { return m_beside; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void place();
    void tapped(HrSection section, const QString &route);

    ProviderContainer &m_container;
    HrSection m_current;
    std::function<void(const QString &)> m_replace;
    std::function<bool(HrSection)> m_onSection;
    QPointer<QWidget> m_trailing;
    QVBoxLayout *m_layout;
    QPointer<ChipBar> m_strip;
    QList<QPointer<ChoicePill>> m_pills;
    bool m_beside = true;
};

}  // namespace quoven
