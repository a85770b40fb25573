// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outcome of anything that can fail: a value, or one Error that says
// what went wrong and whose business it is. Returned as plainly as a value:
// `return value;` or `return Fail("why");`.

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <tl/expected.hpp>

namespace vornel {

// Whose business a failure is; vornel-ladder turns each into its exit status.
enum class ErrorKind {
  Usage,   // arguments or options the program cannot take
  Range,   // a design or analysis that double precision cannot carry out
  Output,  // a file or stream that cannot be written
};

// One failure: its kind, and a message meant for the user (English, one
// line, no full stop at the end). `reason` is a library's own code for which
// failure it was, for callers that tell them apart (synthesis's Failure); 0
// when the kind and message say it all.
struct Error {
  ErrorKind kind = ErrorKind::Range;
  std::string message;
  int reason = 0;

  friend bool operator==(const Error&, const Error&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Error& error) {
    return os << error.message;
  }
};

// A T, or the Error that kept it from being made.
template <class T>
using Expected = tl::expected<T, Error>;

// Success with nothing to give, or an Error.
using Status = Expected<void>;

// The failure to return: `return Fail("the ladder has no elements");`.
[[nodiscard]] inline tl::unexpected<Error> Fail(std::string message,
                                                ErrorKind kind = ErrorKind::Range) {
  return tl::unexpected<Error>(Error{kind, std::move(message)});
}

// `error` passed on with `context` before its message, its kind kept:
// `return Fail("cannot plot: ", figure.error());`.
[[nodiscard]] inline tl::unexpected<Error> Fail(std::string_view context, const Error& error) {
  return tl::unexpected<Error>(Error{error.kind, std::string(context) + error.message});
}

}  // namespace vornel
