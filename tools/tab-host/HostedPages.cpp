#include "HostedPages.h"

const std::vector<HostedPage>& hostedPages()
{
    static const std::vector<HostedPage> pages{};
    return pages;
}

const HostedPage* hostedPage(const QString& name)
{
    for (const HostedPage& page : hostedPages())
        if (page.name == name)
            return &page;
    return nullptr;
}
