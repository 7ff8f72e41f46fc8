#pragma once

#include "staff/Organisation.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;

// The departments and positions of the store: a department list beside the
// positions of the picked department from a width of 900 (its own), one
// column below that with "Tất cả phòng ban" back while one is picked. It
// keeps only the picked department; the lists are the HR providers and
// every write reloads them.
class OrganisationTab final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        PositionPayRequests pay;
    };
    OrganisationTab(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    // The stored choice: none, "" (no department) or a department id.
    DepartmentChoice selectedDepartment() const { return m_selected; }
    void selectDepartmentFilter(const DepartmentChoice &choice);
    // What the positions card was last asked to show (none: no card).
    DepartmentChoice shownPositionsFilter() const { return m_shownFilter; }
    bool positionsShown() const { return m_positionsShown; }
    bool isWide() const { return m_wide; }
    // Built again in the language now chosen; the picked department stays.
    void retext() { scheduleRebuild(); }

    // The actions, as the rows and headers run them.
    void addDepartment();
    void editDepartment(const Department &department);
    void deleteDepartment(const Department &department);
    void addPosition(const DepartmentChoice &filter);
    void editPosition(const Position &position);
    void deletePosition(const Position &position);
    void openPositionPermissions(const Position &position);
    void applyDefaultDepartments();
    void applyDefaultPositions();

    // A department's or position's DELETE sent from this tab (running, or
    // done while the reload that drops its row is still to come): its row's
    // Delete is held so the same record is not deleted twice.
    bool isDeleting(bool department, const QString &id) const;
    // Marks the record; false when it was marked already.
    bool beginDelete(bool department, const QString &id);
    // Unmarks it after a failed DELETE.
    void endDelete(bool department, const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleRebuild();
    void askDelete(bool department, const QString &id, const QString &message);
    void rebuild();
    QWidget *departmentsPanel(const DepartmentChoice &shown);
    QWidget *positionsPanel(const DepartmentChoice &filter);
    QWidget *header(const QString &title, const QString &key, std::function<void()> onAdd);
    QWidget *errorView(std::function<void()> onRetry);
    QWidget *emptyState(const QString &message, const QString &key, const QString &icon, QWidget *offer);
    QWidget *defaultSetOffer(bool departments);

    ProviderContainer &m_container;
    Settings m_settings;
    DepartmentChoice m_selected;
    DepartmentChoice m_shownFilter;
    bool m_positionsShown = false;
    bool m_wide = false;
    bool m_rebuildQueued = false;
    bool m_clearQueued = false;
    bool m_watchingCustom = false;
    bool m_defaultsRunning = false;
    QSet<QString> m_deleting;
    QVBoxLayout *m_root;
    QPointer<QWidget> m_body;
};

}  // namespace quoven
