/*
 * Forwards each print to a service that a registered maker builds on first use and that is then
 * kept for later prints.
 */
#include "core/platform/DeferredPrintService.h"

#include "core/platform/PlatformFailure.h"
#include "core/platform/ProgramModule.h"

namespace quoven {

namespace {

// Constant-initialised, so it is ready even when a maker registers from another file's static
// initialiser.
constinit ModuleSlot<DesktopPrintServiceMaker> printServiceMaker("quoven_print");

}  // namespace

void provideDesktopPrintService(DesktopPrintServiceMaker made)
{
    printServiceMaker.fill(made);
}

DeferredPrintService::DeferredPrintService(QWidget *parent)
    : m_parent(parent)
{
}

DeferredPrintService::~DeferredPrintService() = default;

QCoro::Task<PrintOutcome> DeferredPrintService::print(PrintDocument document)
{
    // A failed attempt leaves m_service null, so the next print asks the slot again.
    if (!m_service) {
        if (DesktopPrintServiceMaker make = printServiceMaker.get())
            m_service = make(m_parent.data());
    }
    if (!m_service)
        throw PlatformFailure(QStringLiteral("printing is not available: its module could not be loaded"));
    co_return co_await m_service->print(std::move(document));
}

}  // namespace quoven
