#pragma once

#include "staff/Employee.h"
#include "staff/ui/EmployeeDetailDialog.h"

#include "core/state/Providers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ClockTimer;
class FilterSelect;
class SearchField;

// The store's employees with a status and a department select, searched
// with the shell's search box (its own field on a narrow window), as a
// table of four or seven cells by its own width, or as cards below 600. A
// row opens the profile. Filtering and matching are the server's.
class EmployeeList final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        // The shell's search text; without it the wide list is unsearched.
        const StateProvider<QString> *searchText = nullptr;
        EmployeeProfileHooks profile;
    };
    EmployeeList(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    // The list's key now: "status|department|search".
    QString currentKey() const;
    void setStatusFilter(const QString &status);
    void setDepartmentFilter(const QString &departmentId);
    // Cells per table row now: 7, 4, or 0 for cards.
    int shownCells() const { return m_band == Band::cards ? 0 : m_band == Band::four ? 4 : 7; }
    void openEmployee(const QString &employeeId);
    // Built again in the language now chosen, on the same filters and search.
    void retext();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Band { cards, four, seven };
    Band bandNow() const;
    bool narrowNow() const;
    void sharedTextChanged(const QString &text);
    void rekey();
    void rebuildBar();
    void rebuildView();
    QWidget *dataFace(const QList<Employee> &employees, bool searched);

    ProviderContainer &m_container;
    Settings m_settings;
    QString m_status;
    QString m_department;
    QString m_localSearch;
    QString m_sharedSearch;
    QString m_pendingShared;
    QString m_shownKey;
    Band m_band = Band::seven;
    bool m_narrow = false;
    ClockTimer *m_debounce;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_bar;
    QPointer<SearchField> m_field;
    QPointer<FilterSelect> m_statusSelect;
    QPointer<FilterSelect> m_departmentSelect;
    QPointer<QWidget> m_view;
};

}  // namespace quoven
