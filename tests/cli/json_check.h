// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Just enough of a JSON reader to prove a text is valid JSON and to look
// inside it: objects, arrays, strings (escapes decoded for ASCII), numbers,
// true, false and null.

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornel::testing {

// One parsed JSON value, whose kind says which fields hold it. A Bool keeps only its kind, not
// whether it was true or false. For an Object, names[i] is the name of items[i], and members with
// the same name are all kept in order.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  double number = 0;
  std::string text;                // String
  std::vector<Json> items;         // Array; for an Object, the member values
  std::vector<std::string> names;  // Object: the member names, in order

  // The member named `key`, or a null value.
  [[nodiscard]] const Json& Member(std::string_view key) const {
    // A static null, so that a missing key still yields a reference that stays valid after the
    // call; a non-object has no names and so always lands here.
    static const Json kNull;
    // A linear search, so with duplicate names the first member wins.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == key) return items[i];
    }
    return kNull;
  }
};

// A recursive-descent reader over a view it does not own, so the text must outlive the reader.
// Each step advances pos_ past what it has consumed.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The whole text must be one value with only whitespace around it; for example "1 2" fails at
  // the pos_ check.
  std::optional<Json> Document() {
    auto value = Value();
    SkipSpace();
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  // Only the four whitespace characters JSON allows are skipped.
  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  // Skips whitespace first, so callers can expect a delimiter after a value without skipping space
  // themselves.
  bool Eat(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Does not skip space, since Value has already done so; substr clamps at the end of the text, so
  // a short tail simply fails to match.
  bool Word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  // Control bytes below 0x20 are refused unescaped; other bytes, UTF-8 included, are copied as
  // they stand. An end of text before the closing quote gives nullopt.
  std::optional<std::string> StringBody() {
    if (!Eat('"')) return std::nullopt;
    std::string s;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return s;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        s += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      const char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/': s += e; break;
        case 'n': s += '\n'; break;
        case 't': s += '\t'; break;
        case 'r': s += '\r'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return std::nullopt;
          const std::string hex(text_.substr(pos_, 4));
          char* end = nullptr;
          const long code = std::strtol(hex.c_str(), &end, 16);
          if (end != hex.c_str() + 4 || code > 0x7F) return std::nullopt;
          s += static_cast<char>(code);
          pos_ += 4;
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // Dispatches on the first non-space character. A member is stored only once both its name and
  // its value have parsed. A trailing comma fails because StringBody or Value then meets the
  // closing bracket.
  std::optional<Json> Value() {
    SkipSpace();
    if (pos_ >= text_.size()) return std::nullopt;
    Json v;
    const char c = text_[pos_];
    if (c == '{') {
      ++pos_;
      v.kind = Json::Object;
      if (Eat('}')) return v;
      do {
        auto key = StringBody();
        if (!key || !Eat(':')) return std::nullopt;
        auto member = Value();
        if (!member) return std::nullopt;
        v.names.push_back(std::move(*key));
        v.items.push_back(std::move(*member));
      } while (Eat(','));
      return Eat('}') ? std::optional(v) : std::nullopt;
    }
    if (c == '[') {
      ++pos_;
      v.kind = Json::Array;
      if (Eat(']')) return v;
      do {
        auto item = Value();
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
      } while (Eat(','));
      return Eat(']') ? std::optional(v) : std::nullopt;
    }
    if (c == '"') {
      auto s = StringBody();
      if (!s) return std::nullopt;
      v.kind = Json::String;
      v.text = std::move(*s);
      return v;
    }
    if (Word("true") || Word("false")) {
      v.kind = Json::Bool;
      return v;
    }
    if (Word("null")) return v;
    // Any other character is tried as a number, and NumberValue refuses it if it does not fit the
    // grammar.
    return NumberValue();
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  std::optional<Json> NumberValue() {
    // With the grammar below, "01", "-", "1." and "1e" are all rejected before the conversion.
    const std::size_t start = pos_;
    const auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      return pos_ - from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const std::size_t int_start = pos_;
    const std::size_t int_digits = digits();
    if (int_digits == 0 || (int_digits > 1 && text_[int_start] == '0')) return std::nullopt;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return std::nullopt;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return std::nullopt;
    }
    Json v;
    v.kind = Json::Number;
    // from_chars, unlike strtod, reads '.' whatever the locale.
    const std::string_view number = text_.substr(start, pos_ - start);
    std::from_chars(number.data(), number.data() + number.size(), v.number);
    return v;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Returns nullopt for any text that is not exactly one JSON value.
inline std::optional<Json> ParseJson(std::string_view text) { return JsonReader(text).Document(); }

}  // namespace vornel::testing
