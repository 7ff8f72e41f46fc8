#pragma once

#include "core/state/Providers.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedWidget;

namespace quoven {

class AppLocalizations;
class PrimaryButton;
class LinkButton;

// The page keys of the tour for a user, in their fixed order.
QStringList tourPagesFor(const QString &role, const QStringList &permissions);

struct WelcomeTourPage
{
    QString key;
    QString icon;  // "" for the brand mark
    QString title;
    QString text;
    bool first = false;
    bool operator==(const WelcomeTourPage &) const = default;
};
// The content of a page; an unknown key gives the last page.
WelcomeTourPage tourPageContent(const QString &key, const AppLocalizations &texts);

// "welcome_tour_seen_" + the user id.
QString welcomeTourSeenKey(const QString &userId);
// The seen flag in the preferences store: an empty id, an unreadable store or
// a value that is not a yes/no count as seen, so a broken store never shows
// the tour again and again.
bool readTourSeen(ProviderContainer &container, const QString &userId);
void writeTourSeen(ProviderContainer &container, const QString &userId);

// Whether the signed-in user has seen the tour (true when nobody is signed in).
class WelcomeTourNotifier : public Notifier<bool>
{
public:
    using Notifier<bool>::Notifier;
    void markSeen() { setState(true); }
};
extern const NotifierProvider<WelcomeTourNotifier> welcomeTourProvider;

// Records the tour as seen for the signed-in user; with nobody signed in
// nothing changes.
void markWelcomeTourSeen(ProviderContainer &container);

// The tour: a card on a dark backdrop, one page at a time.
class WelcomeTourOverlay : public QWidget
{
    Q_OBJECT
public:
    WelcomeTourOverlay(ProviderContainer &container, std::function<void()> onDone, QWidget *parent = nullptr);

    QStringList pageKeys() const { return m_keys; }
    int currentIndex() const { return m_index; }
    void goTo(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void next();
    void finish();

    std::function<void()> m_onDone;
    QStringList m_keys;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_dots = nullptr;
    QWidget *m_skip = nullptr;
    PrimaryButton *m_next = nullptr;
    QString m_nextVi, m_nextEn, m_startVi, m_startEn;
    bool m_vietnamese = true;
    int m_index = 0;
    bool m_done = false;
};

// Wraps a screen and lays the tour over it the first time a user who may
// work in the app arrives, once any store set-up of an owner is complete.
class WelcomeTourGate : public QWidget
{
    Q_OBJECT
public:
    WelcomeTourGate(ProviderContainer &container, QWidget *child, QWidget *parent = nullptr);
    WelcomeTourOverlay *overlay() const { return m_overlay; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reconsider();

    ProviderContainer &m_container;
    WelcomeTourOverlay *m_overlay = nullptr;
};

QWidget *makeWelcomeTourGate(ProviderContainer &container, QWidget *page);

// Opens the tour again over the window of `from`, without reading or writing
// the seen flag.
void showWelcomeTour(ProviderContainer &container, QWidget *from);

}  // namespace quoven
