#include "shell/home/PageHeader.h"

#include "ui/router/AppRouter.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "ui/theme/TypeRamp.h"
#include "ui/PressScaleButton.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace quoven {

QString settingsSectionRoute(SettingsSection section)
{
    return section == SettingsSection::store ? QStringLiteral("/store-settings") : QStringLiteral("/support");
}

QString settingsSectionLabel(SettingsSection section, bool vietnamese)
{
    if (section == SettingsSection::store)
        return vietnamese ? QStringLiteral("Thông tin cửa hàng") : QStringLiteral("Store information");
    return vietnamese ? QStringLiteral("Hỗ trợ") : QStringLiteral("Support");
}

namespace {

class SectionPill final : public PressScaleButton
{
public:
    SectionPill(const QString &label, bool selected, QWidget *parent)
        : PressScaleButton(parent)
        , m_label(label)
        , m_selected(selected)
    {
        setSemanticLabel(label);
        const QFontMetrics fm(appFont(13, 600));
        setFixedSize(fm.horizontalAdvance(label) + 32, 40);
        connect(this, &PressScaleButton::statesChanged, this, qOverload<>(&QWidget::update));
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(m_selected ? Qt::NoPen : QPen(palette::border, 1.5));
        p.setBrush(m_selected ? palette::brandTeal
                              : (states().testFlag(InteractionState::hovered) ? palette::hoverFill : palette::white));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setPen(m_selected ? palette::white : palette::ink);
        p.setFont(appFont(13, 600));
        p.drawText(r, Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    bool m_selected;
};

}  // namespace

PageHeader::PageHeader(ProviderContainer &container, AppRouter *router, SettingsSection section, QWidget *trailing,
                       QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_section(section)
    , m_trailing(trailing)
{
    setObjectName(QStringLiteral("settingsPageHeader"));
    const bool vi = appTextsOf(container).isVietnamese();
    m_bar = new QWidget(this);
    auto *pills = new QHBoxLayout(m_bar);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(8);
    const QList<SettingsSection> order{SettingsSection::store, SettingsSection::support};
    for (SettingsSection s : order) {
        auto *pill = new SectionPill(settingsSectionLabel(s, vi), s == section, m_bar);
        pill->setObjectName(QStringLiteral("sectionPill-") + enumName(s));
        if (s != section) {
            QPointer<AppRouter> r = router;
            const bool forward = order.indexOf(section) < order.indexOf(s);
            const QString route = settingsSectionRoute(s);
            pill->setOnPressed([r, forward, route] {
                if (r)
                    r->go(route, QVariant::fromValue(NavDirectionExtra{forward}));
            });
        }
        pills->addWidget(pill);
    }
    pills->addStretch(1);
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_bar, 1);
    if (m_trailing) {
        m_trailingRow = new QWidget(this);
        auto *row = new QHBoxLayout(m_trailingRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        m_trailing->setParent(m_trailingRow);
        row->addWidget(m_trailing);
        m_layout->addWidget(m_trailingRow);
    }
    arrange();
}

QWidget *PageHeader::pillFor(SettingsSection section) const
{
    return m_bar->findChild<QWidget *>(QStringLiteral("sectionPill-") + enumName(section));
}

void PageHeader::arrange()
{
    if (!m_trailingRow)
        return;
    const bool stacked = width() < 600;
    m_stacked = stacked;
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? 8 : 12);
    m_trailingRow->setMaximumWidth(stacked ? QWIDGETSIZE_MAX : width() / 2);
}

void PageHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

}  // namespace quoven
