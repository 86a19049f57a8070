// The key rule of the saver's exit.
#include "saver/EndingKey.h"

// Settles by the key's kind whether a press ends the saver; only Typing looks at the text, for
// being non-empty.
bool EndsSaver(KeyKind kind, std::string_view producedText) {
    switch (kind) {
        case KeyKind::Typing:
            return !producedText.empty();
        case KeyKind::Editing:
        case KeyKind::Navigation:
        case KeyKind::Function:
        case KeyKind::Modifier:
            return false;
    }
    return false;
}
