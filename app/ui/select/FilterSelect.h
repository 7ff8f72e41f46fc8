#pragma once

#include "ui/PressScaleButton.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QMenu;

namespace quoven {

struct FilterSelectOption
{
    QString value;  // "" commonly stands for "all"
    QString label;

    bool operator==(const FilterSelectOption &) const = default;
};

// A pill that shows the chosen entry of a short list and opens a menu of
// the choices below it; the current entry is checked, and `note`, when
// given, closes the menu as a line that cannot be chosen. It shows the value
// its owner gives (setValue); a choice goes to onChanged.
class FilterSelect : public PressScaleButton
{
    Q_OBJECT
public:
    struct Settings
    {
        QString value;
        QList<FilterSelectOption> options;
        std::function<void(const QString &)> onChanged;
        std::optional<QString> note;
    };

    explicit FilterSelect(Settings settings, QWidget *parent = nullptr);
    ~FilterSelect() override;

    void setValue(const QString &value);
    void setOptions(const QList<FilterSelectOption> &options);
    void setNote(const std::optional<QString> &note);
    const QString &value() const { return m_settings.value; }

    // The label of the option holding the value; the first option's when
    // none does; "" without options.
    QString shownLabel() const;
    // The open menu (null while closed).
    QMenu *menu() const { return m_menu; }
    void openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Settings m_settings;
    QPointer<QMenu> m_menu;
};

}  // namespace quoven
