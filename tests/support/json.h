// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// JSON read back with nlohmann-json, for tests and fuzzers that look inside
// the designer's output.

#include <locale.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace vornel::testing {

using Json = nlohmann::json;

// `text` read as one JSON document; nullopt when it is not valid JSON.
// nlohmann-json reads numbers with the C library's strtod, under the running
// locale, whose decimal point may be a comma or two bytes: the document is
// read under the C locale, on this thread only.
inline std::optional<Json> ParseJson(std::string_view text) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = uselocale(c);
  Json json = Json::parse(text, nullptr, false);
  uselocale(previous);
  freelocale(c);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

// The member `key` of `object`, or null when it has none.
inline const Json& Member(const Json& object, std::string_view key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

}  // namespace vornel::testing
