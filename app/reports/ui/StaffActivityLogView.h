#pragma once

#include "reports/ActivityLogRules.h"
#include "reports/StaffActivity.h"
#include "reports/ui/ActivityLogList.h"
#include "core/texts/AppTexts.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace quoven {

class ActivityCapNotice;
class AppComboBox;
class ChoicePill;
class EmptyState;
class SearchField;

// What the user chose on the log; the page keeps it across ranges and
// reloads, so a new view starts from it.
struct ActivityLogChoices
{
    std::optional<ActCat> kind;
    QString staffName;
    QString ownSearchText;  // the narrow page's field, as typed
};

// The loaded log of one range: the kind pills, the search field on a narrow
// view (below 600 px), the staff select, the cap notice on a cut reply, then
// the rows that pass, or "Không có hoạt động". On a wider view the search
// text is the shell's, handed in through setSharedSearch.
class StaffActivityLogView final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        bool multiDay = false;  // the range spans more than one day
        bool reloadFailed = false;
        ActivityLogChoices choices;
        QString sharedSearch;
        int scrollOffset = 0;  // where the previous list of the page was read
        std::function<void(const ActivityLogChoices &)> onChoicesChanged;
    };

    StaffActivityLogView(std::shared_ptr<const StaffActivityLog> log, AppLocalizations texts, Settings settings,
                         QWidget *parent = nullptr);

    void setKind(std::optional<ActCat> kind);
    void setStaffName(const QString &name);
    void setOwnSearchText(const QString &text);
    void setSharedSearch(const QString &text);
    // Times read "dd/MM HH:mm" over a range of several days, else "HH:mm".
    void setMultiDay(bool multiDay);
    bool isMultiDay() const { return m_settings.multiDay; }
    const ActivityLogChoices &choices() const { return m_settings.choices; }
    // The folded search text the rows are filtered by now.
    QString activeSearch() const;
    bool isNarrow() const { return m_narrow; }

    // The activities shown now, in order.
    QList<StaffActivity> shownActivities() const;
    ActivityLogList *list() const { return m_list; }
    QList<ChoicePill *> kindPills() const;
    SearchField *searchField() const { return m_search; }
    AppComboBox *staffSelect() const { return m_staff; }
    ActivityCapNotice *capNotice() const { return m_capNotice; }
    EmptyState *emptyState() const { return m_empty; }
    QLabel *reloadNote() const { return m_reloadNote; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString language() const;
    void makeRows();
    ActivityLogList::LineMaker lineMaker() const;
    void ensureEntries();
    void buildPills();
    void applyWidth(int width);
    void applyFilters();
    void choicesChanged();
    void open(int source);

    std::shared_ptr<const StaffActivityLog> m_log;
    AppLocalizations m_texts;
    Settings m_settings;
    std::shared_ptr<std::vector<ActivityLogList::Row>> m_rows;
    std::vector<ActivitySearchEntry> m_entries;
    QString m_ownSearch;  // folded
    QString m_sharedSearch;  // folded
    bool m_narrow = false;
    bool m_laidOut = false;

    QVBoxLayout *m_filters = nullptr;
    QVBoxLayout *m_controls = nullptr;
    QWidget *m_pillRow = nullptr;
    QHBoxLayout *m_pillLayout = nullptr;
    QList<QPointer<ChoicePill>> m_pills;
    QLabel *m_reloadNote = nullptr;
    SearchField *m_search = nullptr;
    AppComboBox *m_staff = nullptr;
    ActivityCapNotice *m_capNotice = nullptr;
    ActivityLogList *m_list = nullptr;
    EmptyState *m_empty = nullptr;
    QWidget *m_padding = nullptr;
};

}  // namespace quoven
