/*
 * Reads command-line arguments against a table of options, and makes the help text and a bash
 * completion script from the same table. ParseOptions walks the arguments once, has FindRow pick
 * the row and ReadValue check the value, and stops at the first error with what it read before
 * still in the result. Rows are passed on as indexes into `infos`, so whoever stores the values
 * needs its rows in the same order. Operands and value texts are views into the arguments, which
 * must outlive the result.
 */
#include "text/OptionTable.h"

#include <algorithm>

#include "text/Decimal.h"
#include "text/TextLines.h"

namespace fpw {
namespace {

// Width of the name column; the help text and its continuation lines start right after it.
constexpr std::size_t kHelpColumn = 27;

// "a, b or c"
std::string Alternatives(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// The row `name` stands for: the one of that name, else the only one it begins; the
// message of why there is none, or nothing.
std::optional<std::string> FindRow(std::string_view name, std::span<const OptionInfo> infos,
                                   std::string_view command, std::size_t& row) {
  std::vector<std::size_t> begun;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    // A whole name wins at once, even if it also begins longer names or rows before it were
    // already gathered as candidates.
    if (infos[i].name == name) {
      row = i;
      return std::nullopt;
    }
    // The empty name, as in "--=x", begins every option, so it is kept from matching here and ends
    // up as unknown.
    if (!name.empty() && infos[i].name.starts_with(name) &&
        (command.empty() || TakesCommand(infos[i], command))) {
      begun.push_back(i);
    }
  }
  if (begun.size() == 1) {
    row = begun[0];
    return std::nullopt;
  }
  if (begun.empty()) return "unknown option: '--" + std::string(name) + "'";
  std::string message = "--" + std::string(name) + " is ambiguous:";
  for (std::size_t i = 0; i < begun.size(); ++i) {
    message += (i == 0 ? " --" : ", --") + std::string(infos[begun[i]].name);
  }
  return message;
}

// Checks `text` against the kind and range of `info`; the message of what is wrong, or
// nothing.
std::optional<std::string> ReadValue(const OptionInfo& info, std::string_view text,
                                     OptionValue& value) {
  value.text = text;
  const std::string quoted = "'" + std::string(text) + "'";
  switch (info.kind) {
    case OptionKind::kNumber: {
      // ParseDecimal already refuses numbers above the maximum, which leaves the minimum to check
      // here.
      const std::optional<std::uint64_t> number = ParseDecimal(text, info.maximum);
      if (!number || *number < info.minimum) {
        return "not a number from " + std::to_string(info.minimum) + " to " +
               std::to_string(info.maximum) + ": " + quoted;
      }
      value.number = *number;
      return std::nullopt;
    }
    case OptionKind::kWord: {
      const std::vector<std::string_view> words = SplitFields(info.words);
      const auto found = std::find(words.begin(), words.end(), text);
      if (found == words.end()) return "not " + Alternatives(words) + ": " + quoted;
      // The index follows the order of `info.words`: with "cr lf crlf", "lf" gives 1. A `store`
      // that casts it to an enum depends on the two orders agreeing.
      value.word = static_cast<std::size_t>(found - words.begin());
      return std::nullopt;
    }
    case OptionKind::kFlag:
    case OptionKind::kText:
      break;
  }
  return std::nullopt;
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args,
                           std::span<const OptionInfo> infos, std::string_view command) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      parsed.operands.insert(parsed.operands.end(), args.begin() + i + 1, args.end());
      break;
    }
    // One letter after one '-' is looked up among the flags only, whatever the command. "-ab" is
    // not split into two letters; it goes on to the unknown option error below, as does a letter
    // without a row.
    if (arg.size() == 2 && arg[0] == '-') {
      const auto lettered = std::find_if(infos.begin(), infos.end(), [&](const OptionInfo& info) {
        return info.letter != '\0' && info.letter == arg[1] && info.kind == OptionKind::kFlag;
      });
      if (lettered != infos.end()) {
        parsed.given.push_back({static_cast<std::size_t>(lettered - infos.begin()), {}});
        continue;
      }
    }
    if (!arg.starts_with("--")) {
      // A lone "-" is an operand; LineReader::Open reads standard input for it.
      if (arg.starts_with("-") && arg != "-") {
        parsed.error = "unknown option: '" + std::string(arg) + "'";
        return parsed;
      }
      parsed.operands.push_back(arg);
      continue;
    }

    // The first '=' ends the name, so a value may hold more of them. In "--baud=9600" `equals` is
    // 6, and the name is the 4 characters from offset 2.
    const std::size_t equals = arg.find('=');
    const std::string_view name =
        arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
    std::size_t row = 0;
    if (std::optional<std::string> message = FindRow(name, infos, command, row)) {
      parsed.error = std::move(message);
      return parsed;
    }
    const OptionInfo& info = infos[row];
    // Messages use the name from the table, so a shortened option is reported in full.
    const std::string option = "--" + std::string(info.name);
    std::string_view text;
    if (info.kind == OptionKind::kFlag) {
      if (equals != std::string_view::npos) {
        parsed.error = option + " takes no value";
        return parsed;
      }
    } else if (equals != std::string_view::npos) {
      text = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like, even "--" or another option.
      // Advancing `i` keeps the loop from reading it a second time.
      text = args[++i];
    } else {
      parsed.error = option + ": missing value";
      return parsed;
    }
    // Catches both spellings, "--report=" and "--report" followed by an empty argument; ReadValue
    // would accept an empty kText.
    if (info.kind != OptionKind::kFlag && text.empty()) {
      parsed.error = option + ": empty value";
      return parsed;
    }
    OptionValue value;
    // Flags pass through as well, with an empty text that ReadValue stores unchecked.
    if (std::optional<std::string> message = ReadValue(info, text, value)) {
      parsed.error = option + ": " + *message;
      return parsed;
    }
    parsed.given.push_back({row, value});
  }
  return parsed;
}

// An empty `command` matches only options open to all commands, since SplitFields yields no empty
// word. Callers that mean "all options" by it test for that first.
bool TakesCommand(const OptionInfo& info, std::string_view command) {
  if (info.commands.empty()) return true;
  const std::vector<std::string_view> commands = SplitFields(info.commands);
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::string OptionHelp(std::span<const OptionInfo> infos, std::string_view command) {
  std::string text;
  for (const OptionInfo& info : infos) {
    if (!command.empty() && !TakesCommand(info, command)) continue;
    std::string line = "  --" + std::string(info.name);
    if (info.kind != OptionKind::kFlag) line += " " + std::string(info.value_name);
    // Pads to the help column but leaves at least one blank after a name that reaches it: "
    // --baud N" is 10 long and gets 17 blanks.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    for (const char c : info.help) {
      line += c;
      if (c == '\n') line.append(kHelpColumn, ' ');
    }
    text += line + "\n";
  }
  return text;
}

std::string BashCompletion(std::string_view program, std::span<const OptionInfo> infos,
                           std::span<const std::string_view> commands) {
  std::string function = "_" + std::string(program);
  // The program fpu-check gets the function _fpu_check.
  std::replace(function.begin(), function.end(), '-', '_');
  const auto options_of = [&](std::string_view command) {
    std::string words;
    for (const OptionInfo& info : infos) {
      // Before a command is typed, only options open to all of them are offered; after it, its own
      // are added.
      if (command.empty() ? info.commands.empty() : TakesCommand(info, command)) {
        words += (words.empty() ? "--" : " --") + std::string(info.name);
      }
    }
    return words;
  };
  std::string text = "# bash completion for " + std::string(program) +
                     ", made from its option table\n" + function + "() {\n" +
                     "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                     "  COMPREPLY=()\n"
                     "  case $prev in\n";
  // Options with text or number values are gathered, so that each kind shares one case arm,
  // "--a|--b)". Word options need an arm each, as their words differ, and flags get none: the word
  // after a flag is completed like any other.
  std::string files;
  std::string numbers;
  for (const OptionInfo& info : infos) {
    const std::string option = "--" + std::string(info.name);
    if (info.kind == OptionKind::kWord) {
      text += "    " + option + ") COMPREPLY=($(compgen -W \"" + std::string(info.words) +
              "\" -- \"$cur\")); return ;;\n";
    } else if (info.kind == OptionKind::kText) {
      files += (files.empty() ? "" : "|") + option;
    } else if (info.kind == OptionKind::kNumber) {
      numbers += (numbers.empty() ? "" : "|") + option;
    }
  }
  if (!files.empty()) {
    text += "    " + files + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
  }
  // This arm returns with COMPREPLY still empty, so nothing is suggested where a number belongs.
  if (!numbers.empty()) text += "    " + numbers + ") return ;;\n";
  text += "  esac\n  local words\n";
  if (commands.empty()) {
    text += "  words=\"" + options_of("") + "\"\n";
  } else {
    // The commands are joined twice: with '|' as a case pattern, and with blanks as words to
    // offer.
    std::string names;
    for (const std::string_view command : commands) {
      names += (names.empty() ? "" : "|") + std::string(command);
    }
    std::string all_names;
    for (const std::string_view command : commands) {
      all_names += (all_names.empty() ? "" : " ") + std::string(command);
    }
    // The script looks for the first command between the program's name and the word under the
    // cursor. The slice leaves out that word, so a command still being typed does not count and
    // the "" arm goes on offering command names.
    text +=
        "  local command= word\n"
        "  for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
        "    case $word in " +
        names +
        ") command=$word; break ;; esac\n"
        "  done\n"
        "  case $command in\n"
        "    \"\") words=\"" +
        all_names + " " + options_of("") + "\" ;;\n";
    for (const std::string_view command : commands) {
      text += "    " + std::string(command) + ") words=\"" + options_of(command) + "\" ;;\n";
    }
    text += "  esac\n";
  }
  // File names join the suggestions unless the word starts with '-'. With `-o filenames` bash
  // treats the results as file names, for instance adding a slash to directories.
  text +=
      "  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
      "  [[ $cur == -* ]] || COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
      "}\n"
      "complete -o filenames -F " +
      function + " " + std::string(program) + "\n";
  return text;
}

}  // namespace fpw
