#pragma once

#include "settings/window/SettingsActions.h"

#include <QString>
#include <QWidget>

class QPushButton;
class Workspace;

// The about page of the cat window: the app's icon, name and version, the
// introduction replayed (`actions.onboarding`), the log revealed in the file
// manager, and the credits with a link to the licence notices. No state of
// its own.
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

    AboutTab(const SettingsActions& actions, Workspace& workspace, Build build, QWidget* parent = nullptr);

    // "Версия 0.1.0"; "Версия —" without a version.
    static QString versionText(const QString& version);

    QPushButton* replayButton() const { return replay_; }
    QPushButton* logButton() const { return log_; }
    QPushButton* licencesButton() const { return licences_; }

private:
    // Opens the licence notices with the desktop's application for text; does
    // nothing when the file is not there.
    void openLicences();

    Workspace& workspace_;
    Build build_;
    QPushButton* replay_;
    QPushButton* log_;
    QPushButton* licences_;
};
