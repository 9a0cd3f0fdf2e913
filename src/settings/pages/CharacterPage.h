#pragma once

#include "settings/pages/AccessibilityHook.h"
#include "settings/pages/FormPage.h"

class BoundRow;
class Defaults;
class TemperPicker;

// The character page: the temperament presets, then the switches and paces
// of walking, hopping, hunting and hiding, and last the prankster with the
// accessibility hint it needs. Every control is bound to its key.
class CharacterPage final : public FormPage {
    Q_OBJECT
public:
    CharacterPage(Defaults& defaults, AccessibilityHook accessibility, QWidget* parent = nullptr);

    TemperPicker* temper() const { return temper_; }
    // The row bound to `key`; null when the page has none.
    BoundRow* row(const QString& key) const;
    bool showsAccessibilityRow() const;

private:
    void prankChanged();
    void refreshAccess();

    Defaults& defaults_;
    AccessibilityHook accessibility_;
    TemperPicker* temper_;
    QList<BoundRow*> rows_;
    QWidget* accessRow_ = nullptr;
    bool prank_;
    bool granted_ = true;
};
