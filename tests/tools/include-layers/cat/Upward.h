#pragma once

#include "app/Hub.h"
