#pragma once

#include <QWidget>

namespace quoven {

class ElidedLabel;

// The painted brand mark in a square box of `size`.
class BrandMark : public QWidget
{
    Q_OBJECT
public:
    BrandMark(double size, bool onDark, QWidget *parent = nullptr);
    bool onDark() const { return m_onDark; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_size;
    bool m_onDark;
};

// The product word "quoven" in the brand font, weight 800, letter spacing
// −0.03 × size, line height 1.0, white.
class BrandWordmark : public QWidget
{
    Q_OBJECT
public:
    BrandWordmark(double size, bool onDark = true, QWidget *parent = nullptr);
    QFont wordFont() const;
    double letterSpacing() const { return -0.03 * m_size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_size;
    bool m_onDark;
};

// Mark (26), 10 px, and a column of the wordmark (18), 2 px and a one-line
// subtitle in white at 70 %, for dark surfaces.
class BrandLockup : public QWidget
{
    Q_OBJECT
public:
    explicit BrandLockup(const QString &subtitle, QWidget *parent = nullptr);
    void setSubtitle(const QString &subtitle);
    QString subtitle() const;

private:
    ElidedLabel *m_subtitle;
};

// The store's round placeholder logo: the monogram of the name on its
// avatar colour.
class StoreMonogramAvatar : public QWidget
{
    Q_OBJECT
public:
    explicit StoreMonogramAvatar(const QString &name, int size = 56, QWidget *parent = nullptr);
    void setName(const QString &name);
    QString monogram() const;
    QColor colour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
};

// A one-line plain text that ends in an ellipsis when it does not fit.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    ElidedLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
};

}  // namespace quoven
