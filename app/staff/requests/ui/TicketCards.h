#pragma once

#include "staff/requests/StaffTicket.h"
#include "core/texts/AppTexts.h"
#include "ui/PressScaleButton.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace quoven {

class AppTextField;

// What a ticket's card may do: decide (approve or not, with the starting
// note) unless it is one's own or a decision is being sent.
struct TicketActions
{
    bool own = false;
    bool locked = false;  // a decision is under way: buttons disabled
    std::function<void(bool approve, const QString &note)> decide;
};

// One ticket as a card of the narrow grid.
class TicketRow final : public QWidget
{
    Q_OBJECT
public:
    TicketRow(const StaffTicket &ticket, const AppLocalizations &texts, const QDateTime &now, TicketActions actions,
              QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One ticket of the wide layout's list.
class TicketListItem final : public PressScaleButton
{
    Q_OBJECT
public:
    TicketListItem(const StaffTicket &ticket, const AppLocalizations &texts, bool selected,
                   std::function<void()> onTap, QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
};

// The selected ticket in full, with its approval note field; `note` is the
// field's text, kept by the page while other tickets are shown.
class TicketDetailPanel final : public QWidget
{
    Q_OBJECT
public:
    TicketDetailPanel(const StaffTicket &ticket, const AppLocalizations &texts, const QDateTime &now,
                      TicketActions actions, const QString &note, std::function<void(const QString &)> onNoteChanged,
                      QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace quoven
