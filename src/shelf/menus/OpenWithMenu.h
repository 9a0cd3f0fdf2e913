#pragma once

#include "shell/MenuModel.h"

#include <QList>
#include <QUrl>

#include <optional>

class ApplicationRegistry;

// The card menu's "Открыть с помощью" submenu: the applications for the
// first file's type (OpenWithList) with their theme icons; the one chosen
// opens every file. Built at once from the registry's index.
namespace OpenWithMenu {
// Nothing when there is no file or no application for it.
std::optional<MenuEntry> entry(ApplicationRegistry& registry, const QList<QUrl>& files);
} // namespace OpenWithMenu
