// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outcome of an analysis: a value, or a sentence saying why there is none.

#include <optional>
#include <string>
#include <utility>

namespace vornel::analysis {

// Either a value or an error message meant for the user (English, one line,
// no trailing full stop).
template <class T>
class Result {
 public:
  // A successful result.
  static Result Ok(T value) {
    Result r;
    r.value_ = std::move(value);
    return r;
  }
  // A failed result with its reason.
  static Result Fail(std::string message) {
    Result r;
    r.error_ = std::move(message);
    return r;
  }

  [[nodiscard]] bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // The value; only valid when ok().
  [[nodiscard]] const T& value() const& { return *value_; }
  [[nodiscard]] T& value() & { return *value_; }
  [[nodiscard]] T&& value() && { return std::move(*value_); }
  [[nodiscard]] const T& operator*() const& { return *value_; }
  [[nodiscard]] const T* operator->() const { return &*value_; }

  // Why there is no value; empty when ok().
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

// A failure-or-nothing outcome: nullopt on success, else the reason.
using Status = std::optional<std::string>;

}  // namespace vornel::analysis
