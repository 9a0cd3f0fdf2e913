#pragma once

// Virtual time lives in the platform layer so headless tools can run on it too.
#include "platform/time/VirtualTime.h"
