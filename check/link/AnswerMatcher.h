#pragma once

#include <QRegularExpression>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "check/link/LineProtocol.h"

namespace fpw {

// The words a unit writes for the five IEEE flags (--flag-names), in TestFloat's bit
// order: inexact, underflow, overflow, infinite (division by zero), invalid.
using FlagWords = std::array<std::string, 5>;

// "NX,UF,OF,DZ,NV" -> {"NX", "UF", "OF", "DZ", "NV"}: five distinct words of letters,
// digits and underscores. Nothing, with `error` set, for anything else.
std::optional<FlagWords> ParseFlagWords(std::string_view text, std::string& error);

// What a line from a unit means, read by the rule the options give. By default:
//   1. a line with no letter or digit (empty, a prompt) is skipped;
//   2. a line that holds a line in flight (the unit's echo), ignoring letter case, is
//      skipped;
//   3. the line's one token of eight hex digits is the answer; any other line is garbled.
// With an answer expression (--answer), a line it matches anywhere is the answer, even one
// that repeats the case before its result; then lines as in 1 and 2 are skipped, and any
// other line is garbled. The expression's named group z holds the result's hex digits
// (1 to 8, 0x or not), an optional group flags the flags (two hex digits, or with flag
// names a set of those words in any order, with any separators) and an optional group n
// an echoed case number in decimal; a match whose groups cannot be read is garbled.
// With the expression "^= (?<z>[0-9A-F]{8}) (?<flags>[0-9A-F]{2})$":
//   "= 40400000 01" -> pattern 40400000, flags 01     "= 40400000" -> garbled
class AnswerMatcher {
 public:
  // The default rule, the one hex token.
  AnswerMatcher() = default;

  // Nothing, with `error` set, for an expression that does not compile or has no group
  // z, or for flag names without a group flags.
  static std::optional<AnswerMatcher> Parse(std::string_view expression,
                                            std::optional<FlagWords> flag_names,
                                            std::string& error);

  // Lines that `expression` matches anywhere are skipped, before any other rule: a unit's
  // log lines. False, with `error` set, for an expression that does not compile.
  bool Ignore(std::string_view expression, std::string& error);

  bool GivesFlags() const { return gives_flags_; }
  bool GivesNumber() const { return gives_number_; }
  // The rule in words, for a message about a line it did not read.
  std::string Describe() const;

  // `is_echo` tells whether the line holds a line in flight.
  LineMeaning Read(std::string_view line,
                   const std::function<bool(std::string_view)>& is_echo) const;

 private:
  LineMeaning ReadMatch(const QRegularExpressionMatch& match) const;
  std::optional<std::uint8_t> ReadFlags(QStringView text) const;

  std::optional<QRegularExpression> expression_;
  std::optional<QRegularExpression> ignore_;
  std::optional<FlagWords> flag_names_;
  bool gives_flags_ = false;
  bool gives_number_ = false;
};

// Whether `line` holds `sent`, with ASCII letters of either case alike.
bool HoldsIgnoringCase(std::string_view line, std::string_view sent);

}  // namespace fpw
