/*
 * Stores the chosen page through publishChange, with `pageChanged` as its signal.
 */
#include "settings/window/CatWindowModel.h"

#include "platform/core/PublishChange.h"

void CatWindowModel::setPage(std::optional<CatPage> page) { publishChange(*this, &CatWindowModel::pageChanged, page_, page); }
