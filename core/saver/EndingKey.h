// Which key presses end the saver: only those a typing key makes, that is those that produce a
// character. The front end names the key's kind; the text is what the key produced.
#pragma once

#include <string_view>

enum class KeyKind {
    Typing,      // letters, digits, punctuation, space, Escape, Enter, Tab, Backspace
    Editing,     // Delete, Insert, Home, End, Page Up, Page Down
    Navigation,  // the arrows
    Function,    // F1 and onwards, and other keys with no character of their own
    Modifier,    // Shift, Ctrl, Alt, Meta, Caps Lock and the like, alone
};

// True when the press counts as a character key. Editing, navigation, function and modifier
// keys never do, whatever text the window system attaches (X11 gives Delete the character
// 0x7F); a typing key does when it produced text, control characters included, so Ctrl with a
// letter counts.
bool EndsSaver(KeyKind kind, std::string_view producedText);
