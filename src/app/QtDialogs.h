#pragma once

class QCoreApplication;

// Qt's own dialogs, as the file dialog that picks the speech model: they
// speak Russian, as the rest of the app does (Qt's catalogue, from
// qt6-translations-l10n), and keep what they remember (the last folder) in
// the app's config folder, not in ~/.config/QtProject.conf, where removing
// Kestrova's folders would leave it.
namespace QtDialogs {
// Call once the app exists and before any dialog; logs a missing catalogue.
void settle(QCoreApplication& app);
} // namespace QtDialogs
