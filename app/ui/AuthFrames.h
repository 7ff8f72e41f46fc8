#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace quoven {

class LanguageToggle;
class ProviderContainer;

// The brand head of the sign-in screens: the mark in a frosted square, the
// wordmark and a subtitle, centred, for the brand gradient behind it.
class AuthBrandHeader : public QWidget
{
    Q_OBJECT
public:
    AuthBrandHeader(const QString &subtitle, double wordmarkSize, QWidget *parent = nullptr);
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QLabel *m_subtitle;
};

// The frame the sign-in, sign-up and password screens put around their
// forms: the brand header with the language toggle over the brand gradient,
// and the form on a light card. Compact (below 600 px of window width): a
// bottom sheet filling the rest of the window; wide: a centred card at
// most 460 px wide between a spacer and the footer.
class AuthCardFrame : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        bool compact = false;
        QString subtitle;
        QWidget *body = nullptr;
        QWidget *footer = nullptr;
        // 36 in the narrow arrangement, 30 in the wide one when left at 0.
        double wordmarkSize = 0;
    };

    AuthCardFrame(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *card() const { return m_card; }
    LanguageToggle *languageToggle() const { return m_toggle; }
    bool isCompact() const { return m_compact; }
    // Room kept under the content for an on-screen keyboard (none on a
    // desktop; a platform that has one sets it).
    void setKeyboardInset(int inset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_content = nullptr;
    LanguageToggle *m_toggle = nullptr;
};

// The gradient brand panel beside the form on wide windows: mark and
// wordmark, the screen's headline and feature lines, a footer line and the
// language toggle in the bottom-right corner.
class AuthSidePanel : public QWidget
{
    Q_OBJECT
public:
    AuthSidePanel(ProviderContainer &container, QList<QWidget *> lines, QWidget *parent = nullptr);

    QScrollArea *linesArea() const { return m_lines; }
    LanguageToggle *languageToggle() const { return m_toggle; }
    // True when the lines need the scroll view (the middle is under 520 px).
    bool linesScroll() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QScrollArea *m_lines;
    LanguageToggle *m_toggle;
    QLabel *m_footer;
};

// The wide arrangement of the sign-in screens: the side panel with `lines`
// on 43 parts of the width and, on the other 57, a page-coloured pane named
// `paneName` (with `paneMargins` inside) whose frameless scroll area, with
// no horizontal bar, holds `content`.
QWidget *authTwoPaneFrame(ProviderContainer &container, QList<QWidget *> lines, const QString &paneName,
                          const QMargins &paneMargins, QWidget *content);

}  // namespace quoven
