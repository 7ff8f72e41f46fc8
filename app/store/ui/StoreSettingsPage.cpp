/*
 * Shows one of three faces for the store profile: a progress ring, a failure with Retry, or the
 * settings form. The provider watch picks the face from the value, error and loading flag it
 * receives, and show() swaps it into the single layout. Once the form exists it is never swapped
 * out; later profiles are handed to it through setLoadedProfile. A second listener rebuilds the
 * failure face when the language changes.
 */
#include "store/ui/StoreSettingsPage.h"

#include "core/state/ProviderContainer.h"
#include "core/state/Watch.h"
#include "store/StoreProfileProvider.h"
#include "ui/ErrorViews.h"
#include "ui/ProgressRing.h"
#include "ui/router/PageRetext.h"
#include "ui/theme/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quoven {

StoreSettingsPage::StoreSettingsPage(ProviderContainer &container, Settings settings, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("storeSettingsPage"));
    // The form re-texts itself; the loading and failure faces follow the
    // language on their next change, which a switch of language brings.
    markPageRetextsItself(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProviderContainer *c = &container;
    watch(this, container, storeProfileProvider, [this, c](const AsyncValue<StoreProfile> &value) {
        if (value.value) {
            if (m_screen) {
                m_screen->setLoadedProfile(*value.value);
                return;
            }
            m_screen = new StoreSettingsScreen(*c, m_settings, *value.value, this);
            show(m_screen);
            return;
        }
        // From here the value is missing. With a form already on screen, a reload or its failure
        // is ignored, so what the user typed is not lost to a ring.
        if (m_screen)
            return;
        const AppLocalizations t = appTextsOf(*c);
        // An error that comes while a new load is running counts as loading, so pressing Retry
        // leads back to the ring.
        if (value.error && !value.isLoading) {
            auto *error = new ErrorRetryView(
                pickText(t, QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")),
                [c] { c->invalidate(storeProfileProvider); },
                pickText(t, QStringLiteral("Thử lại"), QStringLiteral("Retry")), this);
            error->setObjectName(QStringLiteral("storeSettingsError"));
            show(error);
            return;
        }
        // Repeated loading notices keep the ring that is already there instead of building a new
        // one each time.
        if (m_face && m_face->objectName() == u"storeSettingsLoading")
            return;
        auto *box = new QWidget(this);
        box->setObjectName(QStringLiteral("storeSettingsLoading"));
        auto *centre = new QHBoxLayout(box);
        centre->setContentsMargins(24, 24, 24, 24);
        centre->addWidget(new ProgressRing(32, 3, palette::brandTeal, 1400, box), 0, Qt::AlignHCenter | Qt::AlignTop);
        show(box);
    });
    listenWhileAlive(this, container, appLocalizationsProvider, [this, c](const AppLocalizations &) {
        // Only a failure face holds texts outside the form.
        if (!m_screen && m_face && m_face->objectName() == u"storeSettingsError") {
            // Deleting the old face clears the QPointer, so show() finds nothing left to remove.
            delete m_face;
            auto *error = new ErrorRetryView(
                pickText(appTextsOf(*c), QStringLiteral("Đã có lỗi xảy ra"), QStringLiteral("Something went wrong")),
                [c] { c->invalidate(storeProfileProvider); },
                pickText(appTextsOf(*c), QStringLiteral("Thử lại"), QStringLiteral("Retry")), this);
            error->setObjectName(QStringLiteral("storeSettingsError"));
            show(error);
        }
    });
}

// Deleting the old widget also takes it out of the layout, so the page holds one face at a time.
// Passing the current face again keeps it.
void StoreSettingsPage::show(QWidget *face)
{
    if (m_face && m_face != face)
        delete m_face;
    m_face = face;
    layout()->addWidget(face);
    face->show();
}

}  // namespace quoven
