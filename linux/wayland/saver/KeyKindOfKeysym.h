// The kind of a key as xkbcommon names it (its keysym), for the saver's key rule.
#pragma once

#include <cstdint>

#include "saver/EndingKey.h"

KeyKind KeyKindOfKeysym(uint32_t keysym);
