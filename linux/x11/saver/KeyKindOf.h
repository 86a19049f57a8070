// The kind of a Qt key press, for the saver's key rule.
#pragma once

#include "saver/EndingKey.h"

class QKeyEvent;

KeyKind KeyKindOf(const QKeyEvent& event);
