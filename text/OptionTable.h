#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fpw {

// What an option's value may be.
enum class OptionKind {
  kFlag,    // no value
  kNumber,  // a whole decimal number from `minimum` to `maximum`
  kWord,    // one of `words`
  kText,    // any text
};

// One option of a program, as the parser and the help text see it.
struct OptionInfo {
  std::string_view name;      // the long name, without "--"
  std::string_view commands;  // the commands that take it, separated by blanks; empty: all
  OptionKind kind = OptionKind::kFlag;
  std::uint64_t minimum = 0;  // of a kNumber
  std::uint64_t maximum = 0;
  std::string_view words;       // of a kWord, separated by blanks: "cr lf crlf"
  std::string_view value_name;  // what --help shows after the name: "N", "FILE"
  std::string_view help;        // the help line; a '\n' in it starts an indented line
  char letter = '\0';           // a one-letter spelling ("-h"), if any
};

// A value as the parser read it: its text, and its number (kNumber) or the index of its
// word among `words` (kWord).
struct OptionValue {
  std::string_view text;
  std::uint64_t number = 0;
  std::size_t word = 0;
};

// One row of a program's option table: the option and where its value goes. `store` puts
// a value of the right kind and range into `settings`, and returns what is still wrong
// with it (checks beyond kind and range) or nothing.
template <typename Settings>
struct OptionRow {
  OptionInfo info;
  std::optional<std::string> (*store)(const OptionValue& value, Settings& settings);
};

// The arguments read against a table, GNU style: `--name value` and `--name=value` alike,
// any unique prefix of a name for the name, and everything after `--` an operand.
struct ParsedOptions {
  struct Given {
    std::size_t row;  // into the table
    OptionValue value;
  };
  std::vector<Given> given;                // in the order of the arguments
  std::vector<std::string_view> operands;  // the arguments that are no option
  std::optional<std::string> error;        // what is wrong, without the program's name
};

// Reads `args` (without the program's name); the first wrong one stops it. A prefix
// stands for the one option it begins among those `command` takes (all, when empty); a
// whole name for its option whatever the command. An empty value is no value:
//   {"--baud", "fast"} -> "--baud: not a number from 1 to 2147483647: 'fast'"
//   {"--r", "x"}       -> "--r is ambiguous: --report, --rounding"
//   {"--report="}      -> "--report: empty value"
ParsedOptions ParseOptions(std::span<const std::string_view> args,
                           std::span<const OptionInfo> infos, std::string_view command = {});

// Whether `info` belongs to `command`.
bool TakesCommand(const OptionInfo& info, std::string_view command);

// The help lines of the options `command` takes (all when it is empty), one an option:
//   "  --baud N                 Line speed (default 115200).\n"
std::string OptionHelp(std::span<const OptionInfo> infos, std::string_view command);

// A bash completion script for `program`, made from its options and, when it has any, its
// commands (each option offered after the commands that take it): the words of a kWord
// option after it, file names after a kText one and as operands, nothing after a number.
// The script defines one function and registers it with `complete`.
std::string BashCompletion(std::string_view program, std::span<const OptionInfo> infos,
                           std::span<const std::string_view> commands);

// The options of a table without their stores, for the functions above.
template <typename Settings>
std::vector<OptionInfo> InfosOf(std::span<const OptionRow<Settings>> rows) {
  std::vector<OptionInfo> infos;
  for (const OptionRow<Settings>& row : rows) infos.push_back(row.info);
  return infos;
}

// Stores every given option into `settings`, in order; the first message of a store that
// refused its value, as "--NAME: MESSAGE", or nothing.
template <typename Settings>
std::optional<std::string> StoreOptions(const ParsedOptions& parsed,
                                        std::span<const OptionRow<Settings>> rows,
                                        Settings& settings) {
  for (const ParsedOptions::Given& given : parsed.given) {
    const OptionRow<Settings>& row = rows[given.row];
    if (std::optional<std::string> message = row.store(given.value, settings)) {
      return "--" + std::string(row.info.name) + ": " + *message;
    }
  }
  return std::nullopt;
}

}  // namespace fpw
