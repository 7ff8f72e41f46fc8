#pragma once

#include "core/texts/AppTexts.h"
#include "ui/PressScaleButton.h"
#include "ui/dates/DateRange.h"
#include "ui/router/KeptChoice.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace quoven {

class DateRangePresetMenu;
class ProviderContainer;

// The pill of list and report headers that shows the current range
// ("Today · 15/12", "01/12 – 15/12") and opens the preset menu in a flyout
// below it. It shows the range its owner gives (setRange); a range picked in
// the flyout goes to onChanged after the flyout has closed. With its own
// onTap it opens nothing and `active` decides its highlight.
class DateRangeBar : public PressScaleButton
{
    Q_OBJECT
public:
    struct Settings
    {
        QString from;  // "yyyy-MM-dd"
        QString to;
        std::function<void(const DateRange &)> onChanged;
        std::optional<int> maxSpanDays;
        bool compact = false;  // icon only, 38 x 38
        std::optional<bool> active;
        std::function<void()> onTap;
    };

    DateRangeBar(ProviderContainer &container, Settings settings, QWidget *parent = nullptr);
    ~DateRangeBar() override;

    void setRange(const QString &from, const QString &to);
    void setCompact(bool compact);
    void setActive(std::optional<bool> active);

    QString rangeLabel() const;
    bool isOpen() const { return m_open; }
    bool isActive() const;
    // The menu inside the open flyout; null while closed.
    DateRangePresetMenu *flyoutMenu() const;
    QWidget *flyout() const { return m_flyout; }
    void closeFlyout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tapped();
    void openFlyout();
    void refreshTexts();

    ProviderContainer &m_container;
    Settings m_settings;
    AppLocalizations m_texts = AppLocalizationsVi();
    bool m_open = false;
    QPointer<QWidget> m_flyout;
    QPointer<DateRangePresetMenu> m_menu;
};

// The range bar of a page that shows one range: it starts at `from`–`to`,
// is named `name`, and hands a picked range to `page->setRange(from, to)`
// while the page lives. A page built again by a language switch starts on
// the range picked on the one it replaces: `from` and `to` (the page's own,
// read after this call) take it.
template<class Page>
DateRangeBar *pageRangeBar(ProviderContainer &container, Page *page, QString &from, QString &to, const QString &name,
                           std::optional<int> maxSpanDays = std::nullopt)
{
    const KeptChoice chosenRange(QStringLiteral("range.") + name);
    if (const QStringList kept = chosenRange.carryOver(page).toStringList(); kept.size() == 2) {
        from = kept.at(0);
        to = kept.at(1);
    }
    DateRangeBar::Settings settings;
    settings.from = from;
    settings.to = to;
    settings.maxSpanDays = maxSpanDays;
    const QPointer<Page> self(page);
    settings.onChanged = [self, chosenRange](const DateRange &range) {
        if (!self)
            return;
        chosenRange.keep(self, QStringList{range.from(), range.to()});
        self->setRange(range.from(), range.to());
    };
    auto *bar = new DateRangeBar(container, std::move(settings));
    bar->setObjectName(name);
    return bar;
}

}  // namespace quoven
