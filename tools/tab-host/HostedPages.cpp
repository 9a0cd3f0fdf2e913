#include "HostedPages.h"

#include "platform/storage/Defaults.h"
#include "platform/time/Clock.h"
#include "tabs/timers/CatTimer.h"
#include "tabs/timers/views/TimerTabView.h"

namespace {

// The shelf panel's page area beside a 200-point tongue: 500 wide less its
// two side paddings.
constexpr int pageWidth = 472;

QWidget* timersPage(HostServices& services, QWidget* owner)
{
    auto* timer = new CatTimer(services.clock, services.scheduler, services.defaults, owner);
    return new TimerTabView(*timer, services.clock, services.scheduler, services.haptics);
}

} // namespace

const std::vector<HostedPage>& hostedPages()
{
    static const std::vector<HostedPage> pages{
        {QStringLiteral("timers"), QStringLiteral("the timers tab"), {pageWidth, 126}, timersPage},
    };
    return pages;
}
const HostedPage* hostedPage(const QString& name)
{
    for (const HostedPage& page : hostedPages())
        if (page.name == name)
            return &page;
    return nullptr;
}
