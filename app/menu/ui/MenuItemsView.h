#pragma once

#include "core/texts/AppTexts.h"
#include "menu/MenuRecords.h"
#include "menu/ui/CardFramePainter.h"
#include "ui/ChipTone.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <functional>
#include <optional>

namespace quoven {

class HoverLiftMotion;
class ImageLoader;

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

// The dishes of the dishes tab, painted by this one view rather than made
// of a widget per dish, so that a search keystroke or a category change
// only hands it another list and repaints what is in view. Cards (picture
// with its chip, name, category, price with the Selling switch, the Edit
// link and, wide, the option groups) in a grid of cells at most 287 px wide
// (238 compact), or full-width rows (thumbnail, name, category · price, the
// switch) below 600 px, where the whole row opens the dish.
//
// Mouse: the switch asks to put the dish on or off sale, the Edit link (or
// a row) opens it; both show the pointing hand and their hover. Keyboard:
// the view takes focus; Tab and Shift+Tab go through every dish's switch and
// Edit (a row's Edit is the row), the arrows move to the neighbouring dish,
// Enter or Space runs what has focus.
//
// Hover: a card under the pointer rises and casts a soft shadow, as a card
// wrapped in HoverLiftCard does; the view paints the lift itself from the
// same motion (HoverLiftMotion), one per card still moving. Rows do not
// lift.
class MenuItemsView final : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class Look { rows, compact, wide };
    enum class Part { none, selling, edit };

    struct Actions
    {
        std::function<void(const MenuItem &)> edit;
        std::function<void(const MenuItem &)> toggle;
    };

    // What one dish shows, as painted.
    struct Face
    {
        QString name;
        QString category;  // "—" on a card without a category
        QString price;
        QString subtitle;  // rows: "category · price"
        QString groups;    // wide cards: the option groups
        std::optional<MenuItemChip> chip;
        bool selling = false;
    };

    MenuItemsView(const AppLocalizations &texts, Look look, Actions actions, QWidget *parent = nullptr);

    // The dishes to show, in order, and the category names they show.
    void setItems(const QList<MenuItem> &items, const QHash<QString, QString> &categoryNames);
    // A switch shows the status it asked for until the list brings it, or
    // until the owner says the request failed.
    void dropAskedStatus(const QString &itemId);
    // The pictures come from the kit's shared loader unless another is set.
    void setImageLoader(ImageLoader *loader);

    Look look() const { return m_look; }
    int count() const { return int(m_items.size()); }
    const MenuItem &itemAt(int index) const { return m_items.at(index); }
    Face faceAt(int index) const;
    int columns() const;
    QRect cellRect(int index) const;  // in content coordinates
    int contentHeight() const;
    // Where a dish's part is drawn now, in viewport coordinates (empty when
    // the dish has no such part); scrollTo brings a dish into view.
    QRect partRect(int index, Part part) const;
    void scrollTo(int index);
    // The dish and part under keyboard focus (-1 for none).
    int focusIndex() const { return m_focus; }
    Part focusPart() const { return m_focusPart; }
    // How far a dish is lifted now (0 at rest, 1 fully) and its motion, none
    // at rest.
    double liftOf(int index) const;
    HoverLiftMotion *liftMotionOf(int index) const { return m_lifts.value(index); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Hit
    {
        int index = -1;
        Part part = Part::none;
        bool operator==(const Hit &) const = default;
    };
    struct CardBoxes;
    CardBoxes boxes(const QRect &cell) const;
    Hit hitAt(const QPoint &viewportPoint) const;
    void setHover(Hit hit);
    void setLifted(int index, bool lifted);
    void dropLifts();
    void run(Hit hit);
    void updateDish(int index);
    void moveFocus(int index, Part part);
    void relayout();
    int cellHeight() const;
    int rowStep() const;  // from one line of cells to the next
    void paintDish(QPainter &painter, int index, const QRect &cell);
    void paintPicture(QPainter &painter, const MenuItem &item, const QRectF &box, double radius, double letterSize);
    void requestPicture(const QString &address, QSize pixels);

    AppLocalizations m_texts;
    Look m_look;
    Actions m_actions;
    QList<MenuItem> m_items;
    QHash<QString, QString> m_categoryNames;
    ImageLoader *m_loader;
    QSet<QString> m_loading;  // cache keys being fetched
    QSet<QString> m_failed;   // addresses that could not be shown
    Hit m_hover;
    Hit m_pressed;
    int m_focus = -1;
    Part m_focusPart = Part::none;
    QString m_focusId;  // follows the focused dish across a new list
    QHash<QString, bool> m_asked;  // dish id → the selling status its switch asked for
    CardFramePainter m_frames;
    QHash<int, HoverLiftMotion *> m_lifts;  // dish index → its lift, while not at rest
};

}  // namespace quoven
