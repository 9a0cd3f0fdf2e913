#pragma once

#include "shell/SystemColors.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

class PlainButton;
class QWidget;

// The notes page's shared looks, in points on the panel's dark ground.
namespace NoteLook {

// The palette indices the colour dots offer, left to right; -1 is no colour.
inline constexpr std::array<qint64, 7> dotIndices{-1, 0, 1, 3, 4, 6, 7};

using SystemColors::white;
// A note's colour: none below 0; any other index is its palette entry
// (taken modulo 8), also one the dots do not offer.
std::optional<QColor> noteColor(qint64 index);
// The square symbol buttons of the page: 22 × 20, a faint rounded fill.
PlainButton* iconButton(const QString& symbol, const QString& help, QWidget* parent);
// "Ctrl+ё": how the page writes the note key.
QString noteKey(const std::optional<QString>& character);

} // namespace NoteLook
