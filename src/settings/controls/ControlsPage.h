#pragma once

#include "settings/pages/FormPage.h"

class BoundRow;
class Defaults;
class HotKeys;
class VoiceModelRow;

// The cat window's "Управление" page: how to handle the cat, the notch, the
// global keys and the shelf, with the three switches that turn grabbing,
// voice and the notch swipe on or off, and the voice's model file. The
// cat's name and the note key are read when the page is made.
class ControlsPage final : public FormPage {
    Q_OBJECT
public:
    ControlsPage(Defaults& defaults, HotKeys& keys, QWidget* parent = nullptr);

    // The voice switch's label for the stored cat's name ("Кот" when none or empty).
    static QString voiceLabel(const Defaults& defaults);
    BoundRow* row(const QString& key) const;
    // The value shown beside a reference row's title; empty for none.
    QString reference(const QString& title) const;
    VoiceModelRow* voiceModel() const { return voiceModel_; }

private:
    VoiceModelRow* voiceModel_ = nullptr;
};
