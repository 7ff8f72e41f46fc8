#include "core/platform/DeferredPrintService.h"

#include "core/platform/PlatformFailure.h"
#include "core/platform/ProgramModule.h"

namespace quoven {

namespace {

DesktopPrintServiceMaker &maker()
{
    static DesktopPrintServiceMaker provided = nullptr;
    return provided;
}

}  // namespace

void provideDesktopPrintService(DesktopPrintServiceMaker made)
{
    maker() = made;
}

DeferredPrintService::DeferredPrintService(QWidget *parent)
    : m_parent(parent)
{
}

DeferredPrintService::~DeferredPrintService() = default;

QCoro::Task<PrintOutcome> DeferredPrintService::print(PrintDocument document)
{
    if (!m_service) {
        // The library carries the dialog's code and has provided it already.
        if (!maker())
            loadProgramModule(QStringLiteral("quoven_print"));
        if (maker())
            m_service = maker()(m_parent.data());
    }
    if (!m_service)
        throw PlatformFailure(QStringLiteral("printing is not available: its module could not be loaded"));
    co_return co_await m_service->print(std::move(document));
}

}  // namespace quoven
