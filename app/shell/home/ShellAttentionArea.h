#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quoven {

class ProviderContainer;

// The strip above every signed-in page: the ordering-pause banner while the
// service pauses new orders, the first visible platform notice with its hide
// button and the count of further ones, and, on the table pages only, the
// pending staff-call cards. Closed (no height) while it has nothing to show.
class ShellAttentionArea final : public QWidget
{
    Q_OBJECT
public:
    explicit ShellAttentionArea(ProviderContainer &container, QWidget *parent = nullptr);

    void setOnTables(bool onTables);
    bool onTables() const { return m_onTables; }
    // The staff-call cards, given by the live layer; none or an empty
    // widget keeps the slot closed.
    void setStaffCallCards(QWidget *cards);
    // The cards widget gained or lost cards: open or close the slot.
    void staffCallCardsChanged() { updateVisibility(); }
    QWidget *staffCallSlot() const { return m_staffSlot; }

    // The banners shown now (for the shell and tests).
    QWidget *pauseBanner() const { return m_pause; }
    QWidget *noticeBanner() const { return m_notice; }

private:
    void rebuild();
    void updateVisibility();

    ProviderContainer &m_container;
    QVBoxLayout *m_layout;
    QWidget *m_pause = nullptr;
    QWidget *m_notice = nullptr;
    QWidget *m_staffSlot;
    QVBoxLayout *m_staffLayout;
    QWidget *m_staffCards = nullptr;
    bool m_onTables = false;
};

}  // namespace quoven
