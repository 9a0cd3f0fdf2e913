/*
 * Keeps one hint and its expiry timer together: showing replaces both, and dismissing cancels the
 * timer before clearing the text.
 */
#include "shelf/panel/PageHint.h"

#include "platform/core/PublishChange.h"

void PageHint::show(const QString& text)
{
    publishChange(*this, &PageHint::changed, text_, std::optional<QString>(text));
    expiry_ = scheduler_.after(showFor, [this] { dismiss(); });
}

void PageHint::dismiss()
{
    expiry_.cancel();
    publishChange(*this, &PageHint::changed, text_, std::optional<QString>());
}
