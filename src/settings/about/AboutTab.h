#pragma once

#include "settings/window/SettingsActions.h"

#include <QString>
#include <QWidget>

class OpenTips;
class QPushButton;
class Scheduler;
class Workspace;

// The about page of the cat window: the app's icon, name and version, the
// introduction replayed (`actions.onboarding`), the log revealed in the file
// manager, and the credits with a link to the licence notices. No state of
// its own; what opened nothing is said beside its button.
class AboutTab final : public QWidget {
    Q_OBJECT
public:
    struct Build {
        // The project's version; empty shows "—".
        QString version;
        // Where the binary lies: the licence notices are looked up from there.
        QString appFolder;
        // This build's, the binary's folder of this process.
        static Build current();
    };

    AboutTab(const SettingsActions& actions, Workspace& workspace, Scheduler& scheduler, Build build,
             QWidget* parent = nullptr);

    // "Версия 0.1.0"; "Версия —" without a version.
    static QString versionText(const QString& version);

    QPushButton* replayButton() const { return replay_; }
    QPushButton* logButton() const { return log_; }
    QPushButton* licencesButton() const { return licences_; }
    OpenTips& openTips() const { return *openTips_; }
    // What the tip says when no program shows the log's folder: where it is.
    static QString noLogFolderLine();

private:
    // Opens the licence notices with the desktop's application for text; does
    // nothing when the file is not there.
    void openLicences();

    Workspace& workspace_;
    OpenTips* openTips_;
    Build build_;
    QPushButton* replay_;
    QPushButton* log_;
    QPushButton* licences_;
};
