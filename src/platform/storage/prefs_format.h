#pragma once
// The preference file, JSON a person can read and edit:
//   {"version": 1, "values": {"HiScore": {"int": 1200}, "volume": {"float": 0.5},
//                             "muted": {"text": "muted"}}}
// A float is written as the exact value of the 32-bit float (0.1f reads 0.10000000149011612), so
// it reads back bit for bit; the non-finite ones are written as "nan", "inf" and "-inf".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/prefs_value.h"

namespace sf {

// Replaces `out` with the file's text, reusing its room. Text that is not valid UTF-8 is written
// with U+FFFD in place of the bad bytes.
void encodePrefs(const PrefMap& values, std::string& out);
// Nothing, with `error` naming the JSON path of the first problem, unless the whole file is sound.
// With `badEntries`, an entry that does not read is listed there (its JSON path and why) and
// left out, and only a fault of the file as a whole gives nothing.
std::optional<PrefMap> decodePrefs(std::string_view text, std::string& error,
                                   std::vector<std::string>* badEntries = nullptr);

}  // namespace sf
