/*
 * Builds a centred placeholder column inside a scroll area: icon, title, pill and one line of
 * explanation. The constructor creates the labels empty and applyTexts fills them, once at the
 * start and again whenever the localisation provider changes. Both titles are kept so that a
 * language switch can choose again without rebuilding the page.
 */
#include "ui/ComingSoonPage.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "core/texts/AppTexts.h"
#include "ui/FieldFrame.h"
#include "ui/NamedIcons.h"
#include "ui/PageInsets.h"
#include "ui/router/PageRetext.h"
#include "ui/theme/Palette.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

class ComingSoonIcon final : public QWidget
{
public:
    explicit ComingSoonIcon(QString icon)
        : m_icon(std::move(icon))
    {
        // The size is fixed, so the icon takes the same space whether the named picture or the
        // fallback tile is drawn.
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!paintNamedIcon(p, m_icon, QRectF(rect()), palette::muted)) {
            // An entry without a bundled icon still shows a calm tile.
            p.setPen(QPen(palette::muted, 3));
            // An inset of 12 on each side leaves a 40 px square in the 64 px widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(12, 12, -12, -12), 8, 8);
        }
    }

private:
    QString m_icon;
};

}  // namespace

ComingSoonPage::ComingSoonPage(ProviderContainer &container, QString icon, QString titleVi, QString titleEn,
                               QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
    , m_titleVi(std::move(titleVi))
    , m_titleEn(std::move(titleEn))
{
    setObjectName(QStringLiteral("comingSoonPage"));
    setFrameShape(QFrame::NoFrame);
    // The content fills the viewport, which gives the two stretches room to centre the column.
    // When the viewport is too short they shrink to nothing and the page scrolls.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("comingSoonContent"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(0);
    outer->addStretch(1);
    outer->addWidget(new ComingSoonIcon(std::move(icon)), 0, Qt::AlignHCenter);
    outer->addSpacing(16);
    m_title = plainLabel(QString(), 20, 700, palette::ink);
    m_title->setObjectName(QStringLiteral("comingSoonTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    outer->addWidget(m_title);
    outer->addSpacing(8);
    m_pill = plainLabel(QString(), 12, 500, palette::muted);
    // The style sheet below selects the label by this name, so the two must change together.
    m_pill->setObjectName(QStringLiteral("comingSoonPill"));
    m_pill->setStyleSheet(QStringLiteral("QLabel#comingSoonPill { background: #EEF3F1; border: 1px solid #E4ECEA;"
                                         " border-radius: 11px; padding: 4px 10px; }"));
    outer->addWidget(m_pill, 0, Qt::AlignHCenter);
    outer->addSpacing(8);
    m_line = plainLabel(QString(), 14, 400, palette::muted);
    m_line->setObjectName(QStringLiteral("comingSoonLine"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    outer->addWidget(m_line);
    outer->addStretch(1);
    setWidget(content);
    // Under a floating header the page runs on beneath it.
    followPageTopInset(this);
    // The labels must exist by now, since applyTexts writes to all three without checking them.
    applyTexts();
    // Re-texted in place: a language switch keeps where it was scrolled to.
    markPageRetextsItself(this);
    // The listener is tied to the page's lifetime because it captures the page. It ignores the
    // value it is handed, as applyTexts reads the texts from the container itself.
    listenWhileAlive(this, container, appLocalizationsProvider, [this](const auto &) { applyTexts(); });
}

QString ComingSoonPage::titleText() const
{
    // Returns the title as displayed, so the result depends on the current language.
    return m_title->text();
}

void ComingSoonPage::applyTexts()
{
    // The container is held by reference and read on each call, so it must outlive the page.
    const AppLocalizations texts = appTextsOf(m_container);
    m_title->setText(pickText(texts, m_titleVi, m_titleEn));
    m_pill->setText(pickText(texts, QStringLiteral("Sắp ra mắt"), QStringLiteral("Coming soon")));
    m_line->setText(pickText(texts, QStringLiteral("Mục này đang được chuyển lên ứng dụng."),
                             QStringLiteral("This section is being migrated to the app.")));
}

}  // namespace quoven
