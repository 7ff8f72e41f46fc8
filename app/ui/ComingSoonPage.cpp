#include "ui/ComingSoonPage.h"

#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/FieldFrame.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quoven {

namespace {

class IconView final : public QWidget
{
public:
    explicit IconView(AppIcon icon)
        : m_icon(icon)
    {
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintAppIcon(p, m_icon, QRectF(rect()), palette::muted);
    }

private:
    AppIcon m_icon;
};

}  // namespace

ComingSoonPage::ComingSoonPage(ProviderContainer &container, AppIcon icon, QString title, QWidget *parent)
    : QScrollArea(parent)
{
    const AppLocalizations texts = appTextsOf(container);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("comingSoonContent"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(0);
    outer->addStretch(1);
    outer->addWidget(new IconView(icon), 0, Qt::AlignHCenter);
    outer->addSpacing(16);
    auto *heading = plainLabel(title, 20, 700, palette::ink);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    outer->addWidget(heading);
    outer->addSpacing(8);
    auto *pill = plainLabel(pickText(texts, QStringLiteral("Sắp ra mắt"), QStringLiteral("Coming soon")), 12, 500,
                            palette::muted);
    pill->setObjectName(QStringLiteral("comingSoonPill"));
    pill->setStyleSheet(QStringLiteral("QLabel#comingSoonPill { background: #EEF3F1; border: 1px solid #E4ECEA;"
                                       " border-radius: 11px; padding: 4px 10px; }"));
    outer->addWidget(pill, 0, Qt::AlignHCenter);
    outer->addSpacing(8);
    auto *line = plainLabel(pickText(texts, QStringLiteral("Mục này đang được chuyển lên ứng dụng."),
                                     QStringLiteral("This section is being migrated to the app.")),
                            14, 400, palette::muted);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    outer->addWidget(line);
    outer->addStretch(1);
    setWidget(content);
}

}  // namespace quoven
