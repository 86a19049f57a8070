// Outside text made safe for a message line: what a terminal would act on shows as '?'.
#include "app/QuotedText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(QuotedText, MasksWhatATerminalActsOnAndKeepsOtherText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // The controls below 0x20, and DEL
        {"a\nb\x1b[2J\x07\t\r\x7f", "a?b?[2J????"},
        // The controls from 0x80 to 0x9F: U+009B is an escape to some terminals, U+0085 a line
        // break
        {"\xc2\x9b"
         "31m",
         "?31m"},
        {"\xc2\x80\xc2\x85\xc2\x9f", "???"},
        // bidirectional embeddings, overrides, isolates and marks; line and paragraph separators
        {"\xe2\x80\xae"
         "txt.exe",
         "?txt.exe"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "????"},
        {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "????"},
        {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "???"},
        {"\xe2\x80\xa8\xe2\x80\xa9", "??"},
        // ordinary characters of every length pass whole
        {"\xc2\xa0\xc3\xa9\xe2\x80\x94\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc2\xa0\xc3\xa9\xe2\x80\x94\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"\xe2\x80\x8d\xe2\x81\xa0", "\xe2\x80\x8d\xe2\x81\xa0"},
        // bytes that are no UTF-8: each one masked, the text after them read again
        {"\x9b"
         "31m",
         "?31m"},
        {"\xff\xfe", "??"},
        {"\xc2", "?"},
        {"\xc2"
         "a",
         "?a"},
        {"\xe2\x80", "??"},
        {"\xc0\x9b", "??"},                 // an overlong U+001B
        {"\xe0\x80\x9b", "???"},            // the same in three bytes
        {"\xc1\xbf", "??"},                 // an overlong U+007F
        {"\xed\xa0\x80", "???"},            // a surrogate
        {"\xf4\x90\x80\x80", "????"},       // beyond U+10FFFF
        {"\xf8\x88\x80\x80\x80", "?????"},  // five-byte form
        {"\xe2\x80\xe2\x80\xae", "???"},    // a cut sequence, then an override
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(QuotedText(text), "\"" + shown + "\"");
    }
}

TEST(QuotedText, CutsAfterFortyCharactersNeverInsideOne) {
    const std::string e = "\xc3\xa9";
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += e;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "..."},
        {forty, forty},
        {forty + "x", forty + "..."},
        {std::string(39, 'a') + e + "b", std::string(39, 'a') + e + "..."},
        {std::string(39, 'a') + "\xf0\x9f\x98\x80"
                                "b",
         std::string(39, 'a') + "\xf0\x9f\x98\x80..."},
        {std::string(1000, '\x9b'), std::string(40, '?') + "..."},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(QuotedText(text), "\"" + shown + "\"");
    }
}
