// The control table's texts (UTF-8 views) as Qt strings.
#pragma once

#include <QString>
#include <string_view>

inline QString TableText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
