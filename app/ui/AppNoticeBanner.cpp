/*
 * Paints a tinted notice with an icon, an optional title, a message and optional extra widgets
 * below and at the end. The tone drives the look: one lookup gives its accent, text colour and
 * default icon, read by the constructor for the labels and icon and again on each paint for the
 * background. The outlined flag picks between two forms, and the constructor's margins and the
 * painter's corners both follow it, so change them together. The child widgets are laid out once
 * in the constructor and lie over the painted background.
 */
#include "ui/AppNoticeBanner.h"

#include "ui/NamedIcons.h"

#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

class IconDisc final : public QWidget
{
public:
    // The size is fixed because the painting uses constant coordinates: a 12 px icon inset by 4 on
    // each side fills the 20 px disc (4 + 12 + 4).
    IconDisc(const QColor &accent, AppIcon icon, QString named)
        : m_accent(accent)
        , m_icon(icon)
        , m_named(std::move(named))
    {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_accent);
        painter.drawEllipse(QRectF(0, 0, 20, 20));
        // The named icon is drawn by the condition itself. An empty name skips that call, and a
        // false result from it falls back to the plain icon, so a disc is not left blank by an
        // unknown name.
        if (m_named.isEmpty() || !paintNamedIcon(painter, m_named, QRectF(4, 4, 12, 12), Qt::white))
            paintAppIcon(painter, m_icon, QRectF(4, 4, 12, 12), Qt::white);
    }

private:
    QColor m_accent;
    AppIcon m_icon;
    QString m_named;
};

}  // namespace

NoticeToneColours noticeToneColours(AppNoticeTone tone)
{
    switch (tone) {
    case AppNoticeTone::info: return {QColor(0x25, 0x63, 0xEB), QColor(0x24, 0x60, 0xE5), AppIcon::info};
    case AppNoticeTone::warning: return {QColor(0xCA, 0x8A, 0x04), QColor(0x93, 0x64, 0x02), AppIcon::warning};
    case AppNoticeTone::error: return {QColor(0xDD, 0x6B, 0x52), QColor(0xB2, 0x33, 0x25), AppIcon::error};
    case AppNoticeTone::success: return {QColor(0x1E, 0x9E, 0x6A), QColor(0x14, 0x6B, 0x48), AppIcon::check};
    case AppNoticeTone::brand: return {QColor(0x06, 0x7A, 0x82), QColor(0x0B, 0x5C, 0x61), AppIcon::info};
    case AppNoticeTone::neutral: return {QColor(0x5D, 0x6F, 0x6A), QColor(0x57, 0x68, 0x62), AppIcon::info};
    }
    // Reached only by a value outside the listed tones; the switch has no default case.
    return {};
}

AppNoticeBanner::AppNoticeBanner(Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    // The parameter has been moved from by now, so everything below reads m_settings.
    if (!m_settings.key.isEmpty())
        setObjectName(m_settings.key);
    const NoticeToneColours colours = noticeToneColours(m_settings.tone);
    // Its height follows its width (the message wraps): a fixed vertical
    // policy would hold it at the height of its size hint and cut a long
    // message after a few lines.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    // The outlined form shows the bare icon in the text colour and does not read namedIcon; the
    // disc form passes it on.
    if (m_settings.outlined) {
        row->setContentsMargins(10, 10, 10, 10);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("notice-icon"));
        icon->setFixedSize(16, 16);
        icon->setPixmap(appIconPixmap(m_settings.icon.value_or(colours.icon), 16, colours.text, devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addSpacing(8);
    } else {
        row->setContentsMargins(14, 12, 14, 12);
        row->addWidget(new IconDisc(colours.accent, m_settings.icon.value_or(colours.icon), m_settings.namedIcon), 0,
                       Qt::AlignTop);
        row->addSpacing(12);
    }

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool hasTitle = !m_settings.title.isEmpty();
    if (hasTitle) {
        m_title = plainLabel(m_settings.title, 14, 700, colours.text);
        m_title->setWordWrap(true);
        column->addWidget(m_title);
        column->addSpacing(4);
    }
    // Without a title the message carries the notice alone, so the disc form sets it at weight 600
    // instead of 400. The outlined form stays at 400 either way.
    m_message = m_settings.outlined ? plainLabel(m_settings.message, 12.5, 400, colours.text)
                                    : plainLabel(m_settings.message, 13.5, hasTitle ? 400 : 600, colours.text);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    if (m_settings.below) {
        column->addSpacing(6);
        column->addWidget(m_settings.below);
    }
    // The column takes the spare width, which keeps the trailing widget at the right edge. Adding
    // it to the row also makes the labels and the below widget children of the banner.
    row->addLayout(column, 1);
    if (m_settings.trailing) {
        row->addSpacing(8);
        row->addWidget(m_settings.trailing, 0, Qt::AlignTop);
    }
}

QColor AppNoticeBanner::tint() const
{
    return palette::blend(palette::white, palette::withOpacity(noticeToneColours(m_settings.tone).accent, 0.10));
}

void AppNoticeBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(tint());
    if (m_settings.outlined) {
        painter.setPen(QPen(noticeToneColours(m_settings.tone).accent, 1));
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole border inside
        // the widget and on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// The fields not set here keep their defaults, so a caller can still add an icon, a trailing
// widget or the outlined look before building the banner.
AppNoticeBanner::Settings noticeSettings(const QString &message, AppNoticeTone tone, const QString &key,
                                         const QString &title)
{
    AppNoticeBanner::Settings settings;
    settings.message = message;
    settings.tone = tone;
    settings.key = key;
    settings.title = title;
    return settings;
}

}  // namespace quoven
