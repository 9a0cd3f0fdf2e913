#pragma once

#include "cat/Upward.h"
