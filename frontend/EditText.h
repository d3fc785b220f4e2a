// EditText: what the front-end reads from its edit boxes.
#pragma once

#include <string>

namespace edittext {
// The text of an edit box without the spaces and tabs around it (null reads
// as empty).
inline std::string trimmed(const char *text) {
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
} // namespace edittext
