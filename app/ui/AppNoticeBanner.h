#pragma once

#include "core/enums/EnumText.h"

#include "ui/Icons.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace quoven {

QUOVEN_ENUM(AppNoticeTone, info, warning, error, success, brand, neutral)

struct NoticeToneColours
{
    QColor accent;  // the icon disc and the tint
    QColor text;    // title and message
    AppIcon icon;
};
NoticeToneColours noticeToneColours(AppNoticeTone tone);

// The tinted inline notice: a disc with the tone's icon, an optional bold
// title, the message, and optional elements below and at the end. Titles
// and messages are plain text (notices come from the server).
class AppNoticeBanner : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        QString message;
        AppNoticeTone tone = AppNoticeTone::info;
        QString title;
        std::optional<AppIcon> icon;
        QString namedIcon;  // an icon of the named set, drawn instead of `icon` when it exists
        QWidget *below = nullptr;
        QWidget *trailing = nullptr;
        QString key;
        // The dialog note: a 1 px border in the tone's accent, 8 px corners,
        // 10 px inside, the bare 16 px icon in the text colour, 8 px to a
        // 12.5 px message (for a warning inside a confirmation).
        bool outlined = false;
    };

    explicit AppNoticeBanner(Settings settings, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    AppNoticeTone tone() const { return m_settings.tone; }
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Settings m_settings;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
};

// The common banner: a message in a tone, with a key and an optional title.
AppNoticeBanner::Settings noticeSettings(const QString &message, AppNoticeTone tone, const QString &key,
                                         const QString &title = {});

}  // namespace quoven
