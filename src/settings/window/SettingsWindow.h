#pragma once

#include "settings/window/CatWindowModel.h"
#include "settings/window/SettingsActions.h"

// The cat window's controller: the hub makes one on first use and keeps it
// for the run, with the actions the pages call and the model that keeps the
// page chosen.
class SettingsWindow {
public:
    explicit SettingsWindow(SettingsActions actions) : actions_(std::move(actions)) {}

    // Selects `page`.
    void show(CatPage page) { model_.setPage(page); }

    const SettingsActions& actions() const { return actions_; }
    CatWindowModel& model() { return model_; }

private:
    SettingsActions actions_;
    CatWindowModel model_;
};
