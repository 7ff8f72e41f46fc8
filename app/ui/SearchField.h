#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <chrono>

class QLineEdit;
#include <functional>

namespace quoven {

class AppTextField;
class ClockTimer;

// Shows `text`, a search text kept trimmed elsewhere, in `box`, unless the
// box already holds it with only spaces around it (the user is typing on):
// one text, shown by whichever box is on screen.
void showSharedSearchText(QLineEdit *box, const QString &text);

// The search box: a one-line AppTextField with the search icon in front.
// Every change of the text restarts the delay; when it runs out (app clock)
// onChanged gets the text of that last change. A zero delay reports every
// change at once. No report arrives after the field is gone.
class SearchField final : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QString placeholder{};
        std::function<void(const QString &)> onChanged{};
        QMargins padding{};
        std::chrono::milliseconds delay{0};
        QString text{};
    };

    explicit SearchField(Settings settings, QWidget *parent = nullptr);
    ~SearchField() override;

    QString text() const;
    void setText(const QString &text);
    // As showSharedSearchText, for this box.
    void showSharedText(const QString &text);
    AppTextField *field() const { return m_field; }
    bool isWaiting() const;

private:
    void changed(const QString &text);

    Settings m_settings;
    AppTextField *m_field;
    ClockTimer *m_timer = nullptr;
    QString m_pending;
};

// A search field on a line of its own under a tab's top, inset as the
// tab's content is and hidden until the tab shows it (the narrow layouts,
// where the header has no search box).
struct InsetSearchLine
{
    QWidget *box;
    SearchField *field;
};
InsetSearchLine insetSearchLine(SearchField::Settings settings, const QString &objectName);

}  // namespace quoven
