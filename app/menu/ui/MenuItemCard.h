#pragma once

#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"
#include "ui/PressScaleButton.h"

#include <QFont>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace quoven {

class LabeledSwitch;
class StatusChip;

// The chip over a dish's picture: "Ngừng bán" when it is not selling, else
// "Sắp hết NL" when an ingredient runs low; none otherwise.
struct MenuItemChip
{
    QString text;
    bool warning = false;  // warning tone; else neutral
};
std::optional<MenuItemChip> menuItemStatusChip(const AppLocalizations &texts, const MenuItem &item);

// The four text styles of a card (name, category, price, Edit link), whose
// growth at a larger text scale the grid's cell height adds.
QList<QFont> menuItemCardFonts(bool compact);

struct MenuItemTileActions
{
    std::function<void()> edit;
    std::function<void()> toggle;
};

// One dish in the grid: picture (with its chip), name, category, price with
// the Selling switch, then the Edit link (and, wide, the option groups).
class MenuItemCard final : public QWidget
{
    Q_OBJECT
public:
    MenuItemCard(const AppLocalizations &texts, const MenuItem &item, const QString &categoryName, bool compact,
                 MenuItemTileActions actions, QWidget *parent = nullptr);

    LabeledSwitch *sellingSwitch() const { return m_switch; }
    StatusChip *chip() const { return m_chip; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LabeledSwitch *m_switch = nullptr;
    StatusChip *m_chip = nullptr;
};

// One dish in the narrow list: a pressable row (Edit) with a thumbnail, name,
// category and price, and the Selling switch.
class MenuItemRow final : public PressScaleButton
{
    Q_OBJECT
public:
    MenuItemRow(const AppLocalizations &texts, const MenuItem &item, const QString &categoryName,
                MenuItemTileActions actions, QWidget *parent = nullptr);
    LabeledSwitch *sellingSwitch() const { return m_switch; }
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LabeledSwitch *m_switch = nullptr;
    QLabel *m_subtitle = nullptr;
};

// The underlined-on-hover "Sửa" / "Edit" text of cards and rows.
class EditLink final : public PressScaleButton
{
    Q_OBJECT
public:
    EditLink(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    static QFont linkFont();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

}  // namespace quoven
