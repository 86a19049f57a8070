// Which key presses end the saver.
#include <gtest/gtest.h>

#include "saver/EndingKey.h"

// Feeds EndsSaver pairs of key kind and typed text. Both must agree: the kind has to be Typing and
// the text must not be empty, so a dead key and a function key that carries text are each refused.
TEST(EndingKey, TypingKeysWithTextEndTheSaverOthersNever) {
    struct Case {
        const char* key;
        KeyKind kind;
        std::string_view text;
        bool ends;
    };
    // Control characters count as text, so Escape, Tab and Ctrl+C end the saver. Delete also
    // brings a character, 0x7F, and is held back by its kind alone.
    const Case cases[] = {
        {"a", KeyKind::Typing, "a", true},
        {"space", KeyKind::Typing, " ", true},
        {"Escape", KeyKind::Typing, "\x1b", true},
        {"Enter", KeyKind::Typing, "\r", true},
        {"Tab", KeyKind::Typing, "\t", true},
        {"Backspace", KeyKind::Typing, "\b", true},
        {"Ctrl+C", KeyKind::Typing, "\x03", true},
        {"e acute", KeyKind::Typing, "\xc3\xa9", true},
        {"dead key, nothing yet", KeyKind::Typing, "", false},
        {"Delete with X11's 0x7F", KeyKind::Editing, "\x7f", false},
        {"Insert", KeyKind::Editing, "", false},
        {"Home", KeyKind::Editing, "", false},
        {"Page Down", KeyKind::Editing, "", false},
        {"Left", KeyKind::Navigation, "", false},
        {"F5", KeyKind::Function, "", false},
        {"F1 with stray text", KeyKind::Function, "x", false},
        {"Shift alone", KeyKind::Modifier, "", false},
        {"Ctrl alone", KeyKind::Modifier, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(EndsSaver(c.kind, c.text), c.ends);
    }
}
