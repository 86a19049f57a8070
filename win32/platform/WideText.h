// Conversions between the rules' UTF-8 text and the platform's UTF-16.
#pragma once

#include <string>
#include <string_view>

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
