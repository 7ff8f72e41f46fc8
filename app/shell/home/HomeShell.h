#pragma once

#include "ui/router/AppRouter.h"
#include "shell/home/ShellValues.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QGridLayout;
class QVBoxLayout;

namespace quoven {

class CompactNavBar;
class CompactShellHeader;
class GlyphButton;
class HeaderPulse;
class ProviderContainer;
class StaffCallCards;
class StoreLiveRefresh;
class ShellAttentionArea;
class ShellHeaderBar;
class ShellSideRail;

// The fade behind a header that floats over its page; it takes no clicks.
class FloatingHeaderBackdrop : public QWidget
{
public:
    explicit FloatingHeaderBackdrop(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The wizard the store settings subsystem shows while an owner's store set-up
// is due; none gives a short note until that subsystem supplies it.
using StoreSetupWizardFactory = std::function<QWidget *(ProviderContainer &)>;
void setStoreSetupWizardFactory(StoreSetupWizardFactory factory);

// The frame around every signed-in page: the side rail (wide), the header
// with the "Open menu" button (medium), or the compact header and bottom bar
// (narrow); the attention dots; the account menu; and the store set-up gate.
class HomeShell : public QWidget, public ShellHost
{
    Q_OBJECT
public:
    HomeShell(ProviderContainer &container, AppRouter *router, QWidget *parent = nullptr);
    ~HomeShell() override;

    QWidget *shellWidget() override { return this; }
    void showPage(QWidget *page, const QString &location) override;
    void rebuildPage(const std::function<QWidget *()> &build, const QString &location) override;

    const ShellValues &values() const { return m_values; }
    ShellWidth widthClass() const { return m_values.width; }
    QString location() const { return m_location; }
    QWidget *page() const { return m_page; }
    ShellSideRail *rail() const { return m_rail; }
    ShellHeaderBar *header() const { return m_header; }
    CompactShellHeader *compactHeader() const { return m_compactHeader; }
    CompactNavBar *navBar() const { return m_navBar; }
    GlyphButton *railMenuButton() const { return m_railButton; }
    QWidget *body() const { return m_body; }
    QWidget *headerBackdrop() const { return m_headerBackdrop; }
    // True while the header floats over the page instead of sitting above it.
    bool headerFloats() const { return m_floating; }
    // The room a floating header keeps at the page's top for the width class:
    // inside a page that scrolls on under the header, above any other.
    static int floatingHeaderRoom(ShellWidth width);
    QWidget *setupWizard() const { return m_wizard; }
    // Opens the rail as a sheet, as the "Open menu" button does.
    void openRailSheet();
    ShellAttentionArea *attentionArea() const { return m_attention; }
    StaffCallCards *staffCallCards() const { return m_staffCalls; }
    StoreLiveRefresh *liveRefresh() const { return m_live; }
    HeaderPulse *headerPulse() const { return m_headerPulse; }
    HeaderPulse *compactHeaderPulse() const { return m_compactPulse; }
    // Reloads every data list and the refreshers of the pages on screen (F5);
    // a second call while one runs does nothing.
    void refreshAll();
    bool isRefreshingAll() const { return m_refreshingAll; }
    // Goes to a path unless it is the current location.
    void navigate(const QString &path);

    // The shell takes any window width: each width class lays itself out
    // within it, so the window never has to stay wide enough for the rail.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    ShellValues computeValues();
    ShellCallbacks callbacks();
    void placeFrame(bool floating, ShellWidth width);
    void placeBody();
    void placeHeaderRoom();

    ProviderContainer &m_container;
    QPointer<AppRouter> m_router;
    QString m_location;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_wizard;
    bool m_wizardIsNote = false;
    bool m_wizardVietnamese = true;
    std::optional<SignedInUser> m_rememberedUser;
    QStringList m_rememberedPermissions;
    ShellValues m_values;
    ShellSideRail *m_rail = nullptr;
    ShellHeaderBar *m_header = nullptr;
    CompactShellHeader *m_compactHeader = nullptr;
    CompactNavBar *m_navBar = nullptr;
    GlyphButton *m_railButton = nullptr;
    GlyphButton *m_floatingRailButton = nullptr;
    QWidget *m_pageArea = nullptr;
    QGridLayout *m_frame = nullptr;
    FloatingHeaderBackdrop *m_headerBackdrop = nullptr;
    bool m_floating = false;
    bool m_framePlaced = false;
    ShellWidth m_frameWidth = ShellWidth::wide;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    ShellAttentionArea *m_attention = nullptr;
    StaffCallCards *m_staffCalls = nullptr;
    StoreLiveRefresh *m_live = nullptr;
    HeaderPulse *m_headerPulse = nullptr;
    HeaderPulse *m_compactPulse = nullptr;
    bool m_building = false;
    bool m_refreshingAll = false;
};

}  // namespace quoven
