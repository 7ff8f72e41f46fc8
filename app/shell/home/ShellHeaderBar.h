#pragma once

#include "core/session/SignedInUser.h"
#include "shell/home/Attention.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quoven {

class GlyphButton;
class PressScaleButton;
class ProviderContainer;
class RefreshAllButton;
class ShellPopup;

// One go-to target of the header's quick search.
struct QuickSearchEntry
{
    QString title;
    QString group;
    QString route;
    QString icon;
    bool operator==(const QuickSearchEntry &) const = default;
};

// The entries offered for a typed text: all for a blank text, else those
// whose title holds the trimmed text in any letter case (accents count).
QList<QuickSearchEntry> quickSearchMatches(const QList<QuickSearchEntry> &entries, const QString &typed);

// Which search box the header shows.
enum class HeaderSearchBox { none, page, quick };
HeaderSearchBox headerSearchBoxFor(const QString &location, bool wide, bool pageSearchActive);

// Width of the search box for the header's inner width.
int headerSearchBoxWidth(int innerWidth);

// How the header row shares its inner width when the title block needs
// `titleText`: the search box (when shown) narrows from `searchWidth` to
// 180, then the store chip (`chipWidth`, 0 when absent) goes, then the box
// narrows to 120; what is left is the title's. `fixed` is every other part.
struct HeaderRoom
{
    int titleWidth = 0;
    int searchWidth = 0;
    bool chip = false;
};
HeaderRoom headerRoomFor(int inner, int titleText, int fixed, bool search, int searchWidth, int chipWidth);

// The header of the medium and wide layouts: title and subtitle, a search
// box, the store chip, the attention bell, refresh and the account avatar.
class ShellHeaderBar : public QWidget
{
    Q_OBJECT
public:
    ShellHeaderBar(ProviderContainer &container, QWidget *parent = nullptr);
    ~ShellHeaderBar() override;

    void setNavigate(std::function<void(const QString &)> navigate) { m_navigate = std::move(navigate); }
    void setOnAccount(std::function<void()> onAccount);
    // `leading` (the medium layout's menu button) is shown first when given.
    void setLeading(QWidget *leading);
    void setState(const QString &title, const QString &subtitle, const QString &location, bool wide,
                  const std::optional<SignedInUser> &fallbackUser);

    HeaderSearchBox searchBox() const { return m_searchBox; }
    QLineEdit *pageSearchField() const { return m_pageSearch; }
    QLineEdit *quickSearchField() const { return m_quickSearch; }
    QWidget *bell() const;
    QWidget *storeChip() const;
    QWidget *avatar() const;
    std::optional<QList<QuickSearchEntry>> quickSearchEntries() const { return m_entries; }
    bool isLoadingEntries() const { return m_loading; }
    // Opens the attention flyout as the bell does.
    void openAttentionFlyout();
    // Chooses a quick-search suggestion as a click on it does.
    void chooseQuickSearchEntry(const QuickSearchEntry &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    int fixedRowWidth() const;
    void refreshChrome();
    void startLoadingEntries();
    void showSuggestions();
    static QCoro::Task<> loadEntries(QPointer<ShellHeaderBar> self, ProviderContainer *container);

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_navigate;
    std::function<void()> m_onAccount;
    QHBoxLayout *m_row = nullptr;
    QPointer<QWidget> m_leading;
    QWidget *m_titleBlock = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_narrowSubtitle = nullptr;
    QLineEdit *m_pageSearch = nullptr;
    QLineEdit *m_quickSearch = nullptr;
    QListWidget *m_suggestions = nullptr;
    PressScaleButton *m_storeChip = nullptr;
    GlyphButton *m_bell = nullptr;
    RefreshAllButton *m_refreshWide = nullptr;
    RefreshAllButton *m_refreshNarrow = nullptr;
    PressScaleButton *m_avatar = nullptr;
    QString m_location;
    QString m_titleText;
    QString m_subtitleText;
    bool m_wide = true;
    bool m_pageSearchActive = true;
    HeaderSearchBox m_searchBox = HeaderSearchBox::none;
    std::optional<SignedInUser> m_fallbackUser;
    QList<AttentionItem> m_items;
    std::optional<QList<QuickSearchEntry>> m_entries;
    bool m_loading = false;
    bool m_started = false;
};

}  // namespace quoven
