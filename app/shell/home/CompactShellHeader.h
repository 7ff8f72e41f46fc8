#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

class QVariantAnimation;

namespace quoven {

class GlyphButton;
class ProviderContainer;
class RefreshAllButton;

// The header of narrow windows: title and subtitle, the orders pages'
// collapsible search box, the menu pages' Add button, refresh, and an
// account button for users with few destinations.
class CompactShellHeader : public QWidget
{
    Q_OBJECT
public:
    explicit CompactShellHeader(ProviderContainer &container, QWidget *parent = nullptr);

    // `onAccount` empty: no account button.
    void setState(const QString &title, const QString &subtitle, bool showSearch, bool showAdd,
                  std::function<void()> onAccount);

    bool isSearchOpen() const { return m_open; }
    QLineEdit *searchField() const { return m_field; }
    GlyphButton *searchEndButton() const { return m_endButton; }
    GlyphButton *addButton() const { return m_add; }
    GlyphButton *accountButton() const { return m_account; }
    // The open box's width for a window width.
    static int openSearchWidth(int windowWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // The search box's width now (it moves over 200 ms unless motion is reduced).
    int searchBoxWidth() const;
    bool isAddShown() const;

private:
    void setOpen(bool open);
    void pressEnd();
    void refreshAdd();

    ProviderContainer &m_container;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_field = nullptr;
    GlyphButton *m_endButton = nullptr;
    GlyphButton *m_add = nullptr;
    QWidget *m_addSlot = nullptr;  // the Add button with its 4 px gap: hidden together
    QPointer<QVariantAnimation> m_widthAnimation;
    GlyphButton *m_account = nullptr;
    RefreshAllButton *m_refresh = nullptr;
    bool m_open = false;
    bool m_showSearch = false;
    bool m_showAdd = false;
    bool m_vietnamese = true;
};

}  // namespace quoven
