/*
 * Runs a small two-state button: a press copies the text and shows the copied state, and a
 * single-shot timer from the app clock brings back the idle state.
 */
#include "ui/CopyChip.h"

#include "core/platform/Clipboard.h"
#include "core/platform/PlatformServices.h"
#include "core/session/ServiceProviders.h"
#include "core/state/ProviderContainer.h"
#include "core/texts/AppTexts.h"
#include "ui/theme/Palette.h"
#include "core/time/Clock.h"

namespace quoven {

using namespace std::chrono_literals;

CopyChip::CopyChip(ProviderContainer &container, QString text, bool onDark, QWidget *parent)
    : IconTextButton(KitGlyph::copy, QString(), {}, 16, 44, parent)
    , m_container(container)
    , m_text(std::move(text))
    , m_reset(appClock().createTimer(this))
{
    setColour(onDark ? palette::white : palette::muted);
    m_reset->setSingleShot(true);
    connect(m_reset, &ClockTimer::timeout, this, [this] { setCopied(false); });
    // The base was built with an empty tooltip, so this call supplies the first one.
    setCopied(false);
    setOnPressed([this] { copy(); });
}

CopyChip::~CopyChip()
{
    // Stopped while the members still exist, so that no timeout reaches setCopied during
    // destruction.
    m_reset->stop();
}

void CopyChip::copy()
{
    m_container.read(platformServicesProvider)->clipboard().setText(m_text);
    setCopied(true);
    // Presses at 0 s and 1 s therefore end the copied state at 2.5 s, not 1.5 s.
    m_reset->stop();
    m_reset->start(1500ms);
}

void CopyChip::setCopied(bool copied)
{
    m_copied = copied;
    const AppLocalizations texts = appTextsOf(m_container);
    setGlyph(copied ? KitGlyph::check : KitGlyph::copy);
    setTooltipText(copied ? pickText(texts, QStringLiteral("Đã sao chép"), QStringLiteral("Copied"))
                          : pickText(texts, QStringLiteral("Sao chép"), QStringLiteral("Copy")));
}

}  // namespace quoven
