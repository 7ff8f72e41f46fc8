#pragma once

#include "ui/ButtonContent.h"
#include "ui/PressScaleButton.h"

#include <QColor>

namespace quoven {

class ProgressRing;
class ScaleOnPress;

// Shared size rules of the kit's buttons: the drawn body has the height
// setting; the widget is at least 44 px tall so that every button keeps a
// 44 px target, with the body centred in it.
class ContentButton : public PressScaleButton
{
    Q_OBJECT
public:
    explicit ContentButton(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_content.text; }
    void setIcon(std::optional<AppIcon> icon);
    std::optional<AppIcon> icon() const { return m_content.icon; }
    void setIconSize(double size);
    // Keeps the icon's room empty (see ButtonContent::iconHidden).
    void setIconHidden(bool hidden);
    // While working, a turning ring `ringDiameter` across stands where the
    // icon is (the button keeps its width); it takes the colour the
    // content has at that moment. A button without an icon shows no ring.
    void setWorking(bool working, int ringDiameter = 16);
    bool isWorking() const { return m_working; }
    ProgressRing *workingRing() const { return m_ring; }
    void setBodyHeight(int height);
    int bodyHeight() const { return m_bodyHeight; }
    void setHorizontalPadding(int padding);
    // The drawn body inside the widget.
    QRectF bodyRect() const;
    // Where the icon is painted (empty without an icon).
    QRectF iconRect() const;
    // The font of the text and the width it has now: a longer text is
    // painted cut short with "…".
    QFont textFont() const { return m_content.font; }
    double textRoom() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The colour the icon and the text are painted in now.
    virtual QColor contentColour() const = 0;

    ButtonContent m_content;
    int m_bodyHeight = 40;
    int m_horizontalPadding = 16;
    int m_verticalPadding = 0;

private:
    void placeRing();

    bool m_working = false;
    ProgressRing *m_ring = nullptr;
};

// The outlined white button.
class SecondaryButton : public ContentButton
{
    Q_OBJECT
public:
    explicit SecondaryButton(const QString &text = {}, std::function<void()> onPressed = {},
                             QWidget *parent = nullptr);

    void setBackground(const QColor &colour);
    void setTextColour(const QColor &colour);
    void setBorderColour(const QColor &colour);
    // The colours it draws with now (for its states).
    QColor shownTextColour() const;
    QColor shownBackground() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    QColor contentColour() const override { return shownTextColour(); }

private:
    QColor m_background;
    QColor m_textColour;
    QColor m_borderColour;
};

// The filled accent (teal, or dark red for destructive uses) button.
class AccentButton : public ContentButton
{
    Q_OBJECT
public:
    explicit AccentButton(const QString &text = {}, std::function<void()> onPressed = {}, QWidget *parent = nullptr);

    void setColour(const QColor &colour);
    QColor shownFill() const;
    QColor shownTextColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    QColor contentColour() const override { return shownTextColour(); }

private:
    QColor m_colour;
};

// The brand-gradient action button.
class PrimaryButton : public ContentButton
{
    Q_OBJECT
public:
    explicit PrimaryButton(const QString &text = {}, std::function<void()> onPressed = {}, double radius = 999,
                           bool large = false, QWidget *parent = nullptr);

    void setRadius(double radius);
    void setLarge(bool large);
    // The overlay laid over the gradient for the states (transparent: none).
    QColor shownOverlay() const;
    QColor shownContentColour() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    QColor contentColour() const override { return shownContentColour(); }

private:
    double m_radius;
    bool m_large = false;
};

// A PrimaryButton preset: pill, 14 px icon, 6 px, a one-line label.
class IconLabelAction : public PrimaryButton
{
    Q_OBJECT
public:
    IconLabelAction(const QString &label, AppIcon icon, std::function<void()> onPressed = {},
                    QWidget *parent = nullptr);
};

// A text link: the text in the given font and colour, 2 px beside and 13 px
// above and below it, on a transparent background.
class LinkButton : public PressScaleButton
{
    Q_OBJECT
public:
    LinkButton(const QString &text, std::function<void()> onPressed, const QFont &font, const QColor &colour,
               QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
    // Text and font never change; a row that lays out for its height asks
    // for the hint dozens of times while a page is built, each a shaping.
    mutable QSize m_hint;
};

// linkButton(onPressed, style, text) as a function.
LinkButton *linkButton(std::function<void()> onPressed, const QFont &font, const QColor &colour,
                       const QString &text, QWidget *parent = nullptr);

}  // namespace quoven
