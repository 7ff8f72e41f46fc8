#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>

class QLabel;

namespace quoven {

class IconTextButton;

// How long an error bar stays when nobody closes it.
inline constexpr std::chrono::milliseconds errorInfoBarTime{5000};

// An error bar laid over the top of a window: the message and a close
// button; it goes by itself after errorInfoBarTime on the app clock. A new
// bar takes the place of the one shown.
class ErrorInfoBar final : public QWidget
{
    Q_OBJECT
public:
    ErrorInfoBar(const QString &message, QWidget *window);

    QString message() const;
    IconTextButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QLabel *m_label;
    IconTextButton *m_close;
};

// Shows `message` in an error bar over the window that holds `context`.
ErrorInfoBar *showErrorInfoBar(QWidget *context, const QString &message);

}  // namespace quoven
