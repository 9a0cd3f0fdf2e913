#pragma once

#include <QList>
#include <QUrl>

class ApplicationRegistry;
class QMenu;
class QWidget;

// The card menu's "Открыть с помощью" submenu: the applications for the
// first file's type (OpenWithList) with their theme icons; the one chosen
// opens every file. Built at once from the registry's index.
namespace OpenWithMenu {
// Nothing when there is no file or no application for it.
QMenu* make(ApplicationRegistry& registry, const QList<QUrl>& files, QWidget* parent);
}
