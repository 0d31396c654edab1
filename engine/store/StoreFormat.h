#pragma once
// The text of "store.txt", one entry a line:
//
//   tidynest-store 1
//   b <key> 0|1
//   f <key> <hex float>
//   end <entry count> <CRC-32 of every byte before this line, 8 hex digits>
//
// The end line makes a truncated file, a foreign file and a damaged byte all detectable. In keys,
// '%', spaces, control bytes and bytes from 0x7f up are written as %XX, so any key stays on its
// line. Floats are hex floats, which read back bit for bit whatever the locale.
#include <map>
#include <string>
#include <variant>

namespace engine {

using StoreValue = std::variant<bool, float>;
using StoreEntries = std::map<std::string, StoreValue>;

std::string encodeStore(const StoreEntries& entries);

// False when `text` is not a whole, intact store file: `reason` says why and `entries` is empty.
bool decodeStore(const std::string& text, StoreEntries& entries, std::string& reason);

}  // namespace engine
