#pragma once

#include <QString>

// The cat's photos.
namespace Polaroid {
// "Kestrova" in the user's pictures folder, made (with its parents) at each
// call; a folder that cannot be made is still named.
QString folder();
}
