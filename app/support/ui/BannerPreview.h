#pragma once

#include "core/texts/AppTexts.h"
#include "support/MarketingEvent.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace quoven {

class MarketingIconButton;

// One banner as the mini app draws it: the picture (or the brand gradient
// when there is none or it fails), a shade and the name with the
// description at the bottom left.
QWidget *bannerTile(const MarketingEvent &event);
// The box customers' default banner stands for, with its sentence.
QWidget *defaultBannerBox(const AppLocalizations &texts, int outsideHoursCount);

// The live banners one at a time, with previous and next arrows and the
// counter from two banners on. The index lives in `index`, which the page
// keeps across rebuilds; it is clamped only when used.
class BannerRotationPreview final : public QWidget
{
    Q_OBJECT
public:
    BannerRotationPreview(const AppLocalizations &texts, QList<MarketingEvent> banners, bool wide,
                          int outsideHoursCount, std::shared_ptr<int> index, QWidget *parent = nullptr);
    // The banner shown now (clamped), -1 without banners.
    int shownIndex() const;
    void step(int delta);

private:
    void rebuild();

    AppLocalizations m_texts;
    QList<MarketingEvent> m_banners;
    bool m_wide;
    int m_outside;
    std::shared_ptr<int> m_index;
    QWidget *m_face = nullptr;
    QWidget *m_box = nullptr;
    QLabel *m_counter = nullptr;
};

// The card "Banner khách nhìn thấy trên Zalo mini app": the preview, the
// explanation and, when some live programme is outside its hours, the
// warning line.
QWidget *bannerPreviewCard(const AppLocalizations &texts, const QList<MarketingEvent> &liveBanners,
                           int outsideHoursCount, int contentWidth, std::shared_ptr<int> index);

// The warning under the preview, for n programmes outside their hours.
QString outsideHoursWarning(const AppLocalizations &texts, int count);

}  // namespace quoven
