/*
 * Turns the arguments of the process into one ParsedCommand, the sole result: a command with its
 * options filled in, a text to show, or a usage error. The arguments are read against the option
 * table, joined with those of a profile if one is named, and read again; then the command is
 * found, its options stored, its operands read, and the whole checked for combinations that do not
 * go together. The order matters, because reading the operands copies shared option values to the
 * place the chosen command uses, and the later checks look there. The first problem found ends the
 * reading with its message. The command table drives the help texts as well as the parsing.
 */
#include "check/cli/CommandLine.h"

#include <algorithm>
#include <filesystem>

#include "check/cases/OperationList.h"
#include "check/cli/CaseChoice.h"
#include "check/cli/CheckOptionTable.h"
#include "check/cli/FileClash.h"
#include "check/cli/Profile.h"
#include "check/cli/UnitOptions.h"
#include "check/link/OpenLink.h"
#include "check/report/CsvReport.h"
#include "check/report/RunManifest.h"
#include "text/PrintableText.h"

namespace fpw {
namespace {

constexpr char kProgram[] = "fpu-check";

// One row of kCommands, used both to recognise a command and to write its help. The exit_status
// text stops after a comma and a space, because CommandHelp puts kInterrupted straight behind it.
struct Command {
  std::string_view name;
  ParsedCommand::Kind kind;
  std::string_view usage;        // after "fpu-check "
  std::string_view summary;      // what it does, for --help
  std::string_view exit_status;  // what its exit statuses mean, the last of its --help
};

// The common end of the exit statuses in each command's help, kept once so that the rows of
// kCommands need not repeat it.
constexpr char kInterrupted[] = "130 stopped by SIGINT, SIGTERM or SIGHUP.";

// The order here is the order of the help and of the tries in ParseForCommand. A new command also
// needs its case in ReadOperands and its name in the "missing command" message, which is written
// out by hand.
constexpr Command kCommands[] = {
    {"run", ParsedCommand::Kind::kRun, "run --port LINK [OPTION]...",
     "send random cases to one unit on each --port (a serial PATH, tcp:HOST:PORT,\n"
     "telnet:HOST:PORT, rfc2217:HOST:PORT or exec:COMMAND) and judge the answers\n"
     "(or edge-weighted ones with --generator, or a file's with --vectors)",
     "0 every case passed, 1 a case failed, had the wrong flags, was unstable, had no\n"
     "answer or was garbled, 2 trouble (usage, a link that cannot be opened or is lost,\n"
     "a report that cannot be written or is another run's), "},
    {"vectors", ParsedCommand::Kind::kVectors, "vectors [OPTION]...",
     "print the cases a run would send, with their expected patterns",
     "0 the cases were printed, 2 trouble (usage, a vector file that cannot be read), "},
    {"map", ParsedCommand::Kind::kMap, "map REPORT --html FILE",
     "draw the failure map of a finished run's CSV report (--html FILE)",
     "0 the map was written, 2 trouble (usage, a report that cannot be read, a map that\n"
     "cannot be written), "},
    {"merge", ParsedCommand::Kind::kMerge, "merge REPORT... --report FILE [OPTION]...",
     "join the reports of the shards of one run (--shard) into one report,\n"
     "refusing cases that are missing or there twice",
     "0 every case passed, 1 a case failed, had the wrong flags, was unstable, had no\n"
     "answer or was garbled, 2 trouble (usage, reports that are not one run or miss\n"
     "cases, a file that cannot be read or written), "},
    {"explain", ParsedCommand::Kind::kExplain, "explain REPORT [--json]",
     "say why a finished run's cases failed: the features that set the failures\n"
     "apart, each with its simplest failing case",
     "0 the explanation was printed, 2 trouble (usage, a report that cannot be read), "},
    {"shrink", ParsedCommand::Kind::kShrink, "shrink --port PATH [OPTION]... CASE...",
     "search the unit for the simplest case that fails as each CASE does",
     "0 no CASE fails on the unit, 1 a CASE fails and its simplest is printed, 2 trouble\n"
     "(usage, a link that cannot be opened or is lost), "},
    {"expect", ParsedCommand::Kind::kExpect,
     "expect [--model NAME] [--rounding MODE] [--platform NAME] CASE...",
     "print the expected pattern and short value of each CASE\n"
     "(17 characters, for example 3F800000+40000000)",
     "0 every CASE was calculated, 2 trouble (usage, a CASE that cannot be read), "},
};

constexpr char kExitStatus[] =
    "Exit status: 0 all good, 1 cases failed, 2 trouble, 130 stopped by a signal; a\n"
    "command's --help says what each means for it.\n";

// Gives the error back as a value, so callers just return it. The message "unknown command: 'x'"
// becomes "fpu-check: unknown command: 'x'" and a second line that points to --help.
ParsedCommand UsageError(const std::string& message) {
  ParsedCommand parsed;
  parsed.kind = ParsedCommand::Kind::kUsageError;
  // A NUL or a control byte of an argument shows as \x00, and does not cut the message.
  parsed.text = std::string(kProgram) + ": " + EscapeBytes(message) + "\nTry '" + kProgram +
                " --help' for more information.\n";
  return parsed;
}

// Help and version texts travel the same way as a command to carry out, told apart by their kind
// alone.
ParsedCommand ShowText(std::string text) {
  ParsedCommand parsed;
  parsed.kind = ParsedCommand::Kind::kShowText;
  parsed.text = std::move(text);
  return parsed;
}

// Each line of `text` after the first indented by `indent` spaces.
std::string Indented(std::string_view text, std::size_t indent) {
  std::string out;
  for (const char c : text) {
    out += c;
    // The spaces follow each newline, so the first line stays as it is, for the caller to put its
    // own text before. With an indent of 0 the text comes back unchanged.
    if (c == '\n') out.append(indent, ' ');
  }
  return out;
}

// `fpu-check --help`: the commands and the options every command takes.
std::string ProgramHelp(std::span<const OptionInfo> infos) {
  std::string text;
  for (const Command& command : kCommands) {
    // The text is still empty only for the first command, which gets "Usage: "; the others get "
    // or:  ", of the same 7 characters, so the usages line up.
    text += std::string(text.empty() ? "Usage: " : "  or:  ") + kProgram + " " +
            std::string(command.usage) + "\n";
  }
  text +=
      "Checks a single-precision floating-point unit on a serial line, over TCP or as a\n"
      "program.\n\nCommands:\n";
  for (const Command& command : kCommands) {
    std::string line = "  " + std::string(command.name);
    // Pads the name to the column where Indented continues the summary: "  run" has 5 characters
    // and gets 7 spaces. A name of 10 characters would leave no gap, and a longer one would be
    // cut.
    line.resize(12, ' ');
    text += line + Indented(command.summary, 12) + "\n";
  }
  const std::vector<OptionInfo> common = [&] {
    std::vector<OptionInfo> every;
    // An empty command list in the table marks an option that belongs to no command in particular;
    // the others appear in the help of their own commands.
    std::copy_if(infos.begin(), infos.end(), std::back_inserter(every),
                 [](const OptionInfo& info) { return info.commands.empty(); });
    return every;
  }();
  text += "\nOptions:\n" + OptionHelp(common, "") + "\nThe options of a command: " + kProgram +
          " COMMAND --help\n\n" + kExitStatus;
  return text;
}

// `fpu-check COMMAND --help`: that command and the options it takes.
std::string CommandHelp(const Command& command, std::span<const OptionInfo> infos) {
  // The summary is indented by 0, as it stands on lines of its own here and not beside a name.
  return "Usage: " + std::string(kProgram) + " " + std::string(command.usage) + "\n" +
         Indented(command.summary, 0) + "\n\nOptions:\n" + OptionHelp(infos, command.name) + "\n" +
         "Exit status: " + std::string(command.exit_status) + kInterrupted + "\n";
}

// What a command asks of its operands (after the command's name) and of the options it
// needs; the usage error's message, or nothing.
std::optional<std::string> ReadOperands(ParsedCommand& parsed,
                                        std::span<const std::string_view> operands) {
  // Besides checking, this moves values: options are stored in parsed.run and parsed.expect
  // whatever the command, and each case copies what its command needs into that command's own
  // part. Later checks in ParseCommandLine read those parts, so they have to come after this.
  switch (parsed.kind) {
    case ParsedCommand::Kind::kRun:
      if (parsed.run.ports.empty()) return "run: missing --port";
      for (const std::string& port : parsed.run.ports) {
        // The limit counts bytes, not characters, and is checked for each port on its own.
        if (port.size() > kMaxPortBytes) {
          return "--port: " + std::to_string(port.size()) + " bytes, more than the " +
                 std::to_string(kMaxPortBytes) +
                 " every row of the report can hold; put a long exec: command in a script";
        }
      }
      // This option ends up as a plain --report, plus a --resume when a manifest is already there.
      // The same command line can therefore be given again and again: the first time it starts the
      // report, later it resumes it.
      if (const std::string& report = parsed.run.resume_or_start; !report.empty()) {
        // A --report that names the same file is accepted, but --resume beside this option is
        // refused even when both name the same file.
        if (!parsed.run.resume.empty() ||
            (!parsed.run.report.empty() && parsed.run.report != report)) {
          return "--resume-or-start names the report itself; --resume or --report names another";
        }
        if (report == "-") {
          return "--resume-or-start: a report on standard output cannot be resumed";
        }
        parsed.run.report = report;
        // With an error code the check does not throw; a manifest that cannot be looked up counts
        // as not there, and resume stays empty.
        std::error_code no_manifest;
        if (std::filesystem::exists(ManifestPath(report), no_manifest)) parsed.run.resume = report;
      }
      if (parsed.run.resume == "-") {
        return "--resume: a report on standard output has no manifest to resume from";
      }
      if (!parsed.run.resume.empty()) {
        // A lone --resume r.csv also sets the report to r.csv, so the checks after this one, such
        // as that for file clashes, see the file that will be written to.
        if (parsed.run.report.empty()) parsed.run.report = parsed.run.resume;
        if (parsed.run.report != parsed.run.resume) {
          return "--resume adds to the report it names; --report names another";
        }
      }
      // Neither command takes operands, so a run shares the check below.
      [[fallthrough]];
    case ParsedCommand::Kind::kVectors:
      if (!operands.empty()) {
        return (parsed.kind == ParsedCommand::Kind::kRun ? "run" : "vectors") +
               std::string(": unexpected argument: '") + std::string(operands[0]) + "'";
      }
      // The options that choose cases were stored in the run's part and those of the format in
      // expect's part, as the commands share them. They are brought together here for vectors; a
      // run keeps its own where they are.
      if (parsed.kind == ParsedCommand::Kind::kVectors) {
        parsed.vectors.cases = parsed.run;
        parsed.vectors.format = parsed.expect.format;
        parsed.vectors.saturate = parsed.expect.saturate;
      }
      return std::nullopt;
    case ParsedCommand::Kind::kExpect:
      // At least one CASE is asked for, but the texts are kept as given and not read here, unlike
      // those of shrink.
      if (operands.empty()) return "expect: missing CASE";
      parsed.expect.reading = parsed.run.reading;
      parsed.expect.rounding = parsed.run.rounding;
      parsed.expect.platform = parsed.run.platform;
      for (const std::string_view text : operands) parsed.expect.cases.emplace_back(text);
      return std::nullopt;
    case ParsedCommand::Kind::kMap:
      // Two reports are refused just as none is, since a map draws a single one.
      if (operands.size() != 1) return "map: one REPORT expected";
      if (parsed.run.html.empty()) return "map: missing --html";
      parsed.map.report = operands[0];
      parsed.map.html = parsed.run.html;
      return std::nullopt;
    case ParsedCommand::Kind::kMerge:
      if (operands.empty()) return "merge: missing REPORT";
      // The report's name comes from the option that a run uses too, and is copied to the merge's
      // part below.
      if (parsed.run.report.empty()) return "merge: missing --report FILE";
      for (const std::string_view report : operands) parsed.merge.reports.emplace_back(report);
      parsed.merge.report = parsed.run.report;
      parsed.merge.junit = parsed.run.junit;
      parsed.merge.html = parsed.run.html;
      return std::nullopt;
    case ParsedCommand::Kind::kExplain:
      if (operands.size() != 1) return "explain: one REPORT expected";
      parsed.explain.report = operands[0];
      return std::nullopt;
    case ParsedCommand::Kind::kShrink:
      // Several ports are refused as well as none: the search works on one unit.
      if (parsed.run.ports.size() != 1) return "shrink: one --port expected";
      if (operands.empty()) return "shrink: missing CASE";
      for (const std::string_view text : operands) {
        const std::optional<OperationCase> test_case = ParseOperationLine(text);
        if (!test_case) return "shrink: not a case: '" + std::string(text) + "'";
        // An operation without a symbol of its own has '\0' there and exists in the IEEE reading
        // only. Refusing it here names the CASE at fault before a link is opened.
        if (InfoOf(test_case->operation).symbol == '\0' && parsed.run.reading != Reading::kIeee) {
          return "shrink: '" + std::string(text) +
                 "': the workbench reading has + - * / only; add --model ieee";
        }
        parsed.shrink.cases.push_back(*test_case);
      }
      // A copy, not a reference: what is changed in parsed.run after this does not reach the
      // shrink. ParseCommandLine therefore stores the dialect in shrink.run.
      parsed.shrink.run = parsed.run;
      return std::nullopt;
    // No row of kCommands has these kinds, so they do not come here from ParseCommandLine; they
    // are listed to keep the switch complete.
    case ParsedCommand::Kind::kShowText:
    case ParsedCommand::Kind::kUsageError:
      break;
  }
  return std::nullopt;
}

// The arguments of the profile that `options` names, to go before the command line's own;
// the profile's ports give way to ports on the command line. Nothing, with `error` set,
// when the profile cannot be read or holds a line that is no option of the table.
std::optional<std::vector<std::string>> ReadProfile(const ParsedOptions& options,
                                                    std::span<const OptionInfo> infos,
                                                    std::string& error) {
  std::string path;
  bool ports_given = false;
  // When --profile is given more than once, the last one counts. One --port among the options is
  // enough to drop all ports of the profile.
  for (const ParsedOptions::Given& given : options.given) {
    if (infos[given.row].name == "profile") path = given.value.text;
    ports_given = ports_given || infos[given.row].name == "port";
  }
  // A bare name is one of the user's profiles.
  if (path.find('/') == std::string::npos) path = ProfileFolder() + path;
  std::optional<LineReader> lines = LineReader::Open(path, error);
  // Stays empty both when the file does not open and when its lines cannot be read, so one check
  // covers the two; in both cases the message is taken from error.
  std::optional<std::vector<std::string>> arguments;
  if (lines) arguments = ProfileArguments(*lines, error);
  if (!arguments) {
    error = path + ":" + (lines ? "" : " ") + error;
    return std::nullopt;
  }
  std::vector<std::string> kept;
  for (const std::string& argument : *arguments) {
    // Each argument is parsed alone, to learn which row of the table it stands for. An option and
    // its value must thus be in one argument. The checks below compare the table's full name, not
    // the text in the profile.
    const std::string_view one[] = {argument};
    const ParsedOptions line = ParseOptions(one, infos);
    if (line.error) {
      error = path + ": " + *line.error;
      return std::nullopt;
    }
    const std::string_view name = infos[line.given.front().row].name;
    // ParseCommandLine reads a profile once and does not look for another in what it gets back, so
    // a nested one would be passed over in silence.
    if (name == "profile") {
      error = path + ": a profile names no other profile";
      return std::nullopt;
    }
    // Either would print and exit 0 without running anything the profile is for.
    if (name == "help" || name == "version") {
      error = path + ": a profile cannot hold " + std::string(name);
      return std::nullopt;
    }
    // Only ports are dropped here. Other options that the command line repeats stay in, ahead of
    // the command line's own.
    if (!(ports_given && name == "port")) kept.push_back(argument);
  }
  return kept;
}

// The files a run or a map names, in the order of its options.
std::vector<NamedFile> FilesOf(const ParsedCommand& parsed) {
  using Role = NamedFile::Role;
  std::vector<NamedFile> files;
  const auto add = [&](std::string name, const std::string& path, Role role) {
    // An option that was not given has an empty path and adds no file, so the callers below need
    // no checks of their own.
    if (!path.empty()) files.push_back({std::move(name), path, role});
  };
  // A report's manifest is written (or read) beside it, and counts as one of the files.
  const auto add_report = [&](const std::string& name, const std::string& path, Role role) {
    add(name, path, role);
    // A report on standard output, "-", has no file to put a manifest beside.
    if (!path.empty() && path != "-") add(name + "'s manifest", ManifestPath(path), role);
  };
  // The map's report is added without its manifest, unlike the reports of a merge.
  if (parsed.kind == ParsedCommand::Kind::kMap) {
    add("REPORT", parsed.map.report, Role::kInput);
    add("--html", parsed.map.html, Role::kOutput);
    return files;
  }
  if (parsed.kind == ParsedCommand::Kind::kMerge) {
    for (const std::string& report : parsed.merge.reports) {
      add_report("REPORT", report, Role::kInput);
    }
    // The joined report gets a manifest too, so both of its files are compared with the reports
    // read and their manifests.
    add_report("--report", parsed.merge.report, Role::kOutput);
    add("--junit", parsed.merge.junit, Role::kOutput);
    add("--html", parsed.merge.html, Role::kOutput);
    return files;
  }
  for (const std::string& port : parsed.run.ports) {
    // A TCP, telnet or exec: link names no file.
    if (IsSerialLink(port)) add("--port", port, Role::kPort);
  }
  // What is left is a run, the one other kind that ParseCommandLine asks about.
  add("--vectors", parsed.run.vectors, Role::kInput);
  add_report("--report", parsed.run.report, Role::kOutput);
  add("--junit", parsed.run.junit, Role::kOutput);
  add("--html", parsed.run.html, Role::kOutput);
  return files;
}

// The arguments read against the options of the command they name, so that a prefix
// stands for the one option of that command it begins ("explain --j" is --json); against
// all options when no command reads them with its name first.
ParsedOptions ParseForCommand(std::span<const std::string_view> args,
                              std::span<const OptionInfo> infos) {
  for (const Command& command : kCommands) {
    ParsedOptions parsed = ParseOptions(args, infos, command.name);
    // The first operand has to be the very command whose options were used, or the reading does
    // not count. Trying each command in turn is needed because the name may stand after options,
    // and where it stands is known only once the options are parsed.
    if (!parsed.error && !parsed.operands.empty() && parsed.operands[0] == command.name) {
      return parsed;
    }
  }
  // Reached for a missing or unknown command, and for arguments that the command's own options
  // cannot read. The result may hold options of another command; ParseCommandLine refuses those by
  // name.
  return ParseOptions(args, infos);
}

}  // namespace

// The views point to literals of kCommands, so they stay valid for the whole life of the program.
std::vector<std::string_view> CheckCommandNames() {
  std::vector<std::string_view> names;
  for (const Command& command : kCommands) names.push_back(command.name);
  return names;
}

ParsedCommand ParseCommandLine(const QStringList& arguments, const std::string& version) {
  // Step 1: every argument against the table, whatever the command.
  std::vector<std::string> texts;
  // Starts at 1, as the first argument is the program's name.
  for (qsizetype i = 1; i < arguments.size(); ++i) texts.push_back(arguments[i].toStdString());
  // These are views of the strings in texts, and the operands in the parsed options are views too.
  // Texts must outlive both and must not change while they are in use.
  const std::vector<std::string_view> args(texts.begin(), texts.end());
  const std::span<const OptionRow<ParsedCommand>> rows = CheckOptionTable();
  const std::vector<OptionInfo> infos = InfosOf(rows);
  ParsedOptions options = ParseForCommand(args, infos);
  if (options.error) return UsageError(*options.error);
  if (std::any_of(options.given.begin(), options.given.end(),
                  [&](const auto& option) { return infos[option.row].name == "profile"; })) {
    std::string error;
    std::optional<std::vector<std::string>> profile = ReadProfile(options, infos, error);
    if (!profile) return UsageError(error);
    // The profile goes in front, so the command line's options come after it. Inserting moves the
    // strings and leaves args and the operands parsed from it dangling, which is why new views are
    // made and everything is parsed again before the options are used.
    texts.insert(texts.begin(), profile->begin(), profile->end());
    const std::vector<std::string_view> with_profile(texts.begin(), texts.end());
    options = ParseForCommand(with_profile, infos);
    if (options.error) return UsageError(*options.error);
  }
  // Tells whether an option was written at all, on the command line or in the profile, which its
  // stored value cannot show when it equals the default.
  const auto given = [&](std::string_view name) {
    return std::any_of(
        options.given.begin(), options.given.end(),
        [&](const ParsedOptions::Given& option) { return infos[option.row].name == name; });
  };

  // Step 2: the command, and --help or --version.
  const Command* command = nullptr;
  if (!options.operands.empty()) {
    for (const Command& candidate : kCommands) {
      if (candidate.name == options.operands[0]) command = &candidate;
    }
    // An unknown command is an error even beside --help, because this comes before the help is
    // shown.
    if (command == nullptr) {
      return UsageError("unknown command: '" + std::string(options.operands[0]) + "'");
    }
  }
  // Help comes before the checks of options and operands, so "run --help" works without a --port.
  // When both are given, --help wins over --version.
  if (given("help")) return ShowText(command ? CommandHelp(*command, infos) : ProgramHelp(infos));
  if (given("version")) return ShowText(std::string(kProgram) + " " + version + "\n");
  if (command == nullptr) {
    return UsageError("missing command (run, vectors, map, merge, explain, shrink or expect)");
  }

  // Step 3: the options of that command only, stored, and checked against each other.
  for (const ParsedOptions::Given& option : options.given) {
    // Needed because ParseForCommand can fall back to the options of all commands. Checking before
    // StoreOptions keeps a foreign option's value out of the parsed command.
    if (!TakesCommand(infos[option.row], command->name)) {
      return UsageError("--" + std::string(infos[option.row].name) + " is not for '" +
                        std::string(command->name) + "'");
    }
  }
  ParsedCommand parsed;
  parsed.kind = command->kind;
  if (const std::optional<std::string> message = StoreOptions(options, rows, parsed)) {
    return UsageError(*message);
  }
  // Records that the seed was chosen, even if its value is the one used by default.
  parsed.run.seed_given = given("seed");
  // The first operand is the command's name, and there is one, since command is not null here.
  if (const std::optional<std::string> message =
          ReadOperands(parsed, std::span(options.operands).subspan(1))) {
    return UsageError(*message);
  }
  // ReadOperands has just copied the format into the vectors part; before that call this would not
  // see it. Cases in a format have their own check, and the checks for single precision are left
  // out for them.
  const bool in_format = parsed.kind == ParsedCommand::Kind::kVectors && parsed.vectors.format;
  if (in_format) {
    if (const std::optional<std::string> message = CheckFormatChoice(parsed.vectors, given)) {
      return UsageError(*message);
    }
  } else if (parsed.kind == ParsedCommand::Kind::kRun ||
             parsed.kind == ParsedCommand::Kind::kVectors) {
    // Such an operation is stored whether or not a format is named, as the options may come in any
    // order, so it can be refused only now. The message repeats the option as it was written, --op
    // or --ops.
    if (parsed.vectors.format_only_ops) {
      return UsageError("--" + std::string(given("op") ? "op " : "ops ") +
                        parsed.vectors.format_ops +
                        ": an operation of the format model; add --float NAME (vectors)");
    }
    if (const std::optional<std::string> message =
            CheckCaseChoice(parsed.run, parsed.vectors.testfloat_format, given)) {
      return UsageError(*message);
    }
  }
  // A list fills roundings, while a single mode leaves it empty; the other commands work with the
  // single mode only.
  if (parsed.kind != ParsedCommand::Kind::kRun && !parsed.run.roundings.empty()) {
    return UsageError("--rounding: a list of modes is for 'run' only");
  }
  if (const std::optional<std::string> message =
          in_format ? std::nullopt : CheckOddRounding(parsed.run)) {
    return UsageError(*message);
  }
  if (parsed.kind == ParsedCommand::Kind::kRun || parsed.kind == ParsedCommand::Kind::kShrink) {
    // A reference to the options the command will really use, so that the dialect read below is
    // stored in them. For a shrink that is the copy made by ReadOperands.
    RunOptions& run = parsed.kind == ParsedCommand::Kind::kRun ? parsed.run : parsed.shrink.run;
    std::vector<Rounding> roundings = run.roundings;
    // Without a list, the single mode becomes a list of one, so that the dialect is checked in the
    // same way for both.
    if (roundings.empty()) roundings.push_back(run.rounding);
    // A shrink sends the operations of its cases.
    std::vector<Operation> operations = OperationsOf(run.ops);
    if (parsed.kind == ParsedCommand::Kind::kShrink) {
      operations.clear();
      for (const OperationCase& test_case : parsed.shrink.cases) {
        operations.push_back(test_case.operation);
      }
    }
    // The dialect can be read only now, because it is checked against the modes and operations
    // that will be sent, and these had to be settled first.
    if (const std::optional<std::string> message =
            ReadUnitDialect(run.dialect_text, roundings, operations, run.dialect)) {
      return UsageError(*message);
    }
  }

  // No output over another file of the command, before any file is touched.
  if (parsed.kind == ParsedCommand::Kind::kRun || parsed.kind == ParsedCommand::Kind::kMap ||
      parsed.kind == ParsedCommand::Kind::kMerge) {
    // Comes after ReadOperands, which may have set the report from --resume or --resume-or-start.
    // The other commands name no output file that FilesOf lists, so they skip this.
    if (const std::optional<std::string> clash = FindFileClash(FilesOf(parsed))) {
      const char* prefix = parsed.kind == ParsedCommand::Kind::kMap     ? "map: "
                           : parsed.kind == ParsedCommand::Kind::kMerge ? "merge: "
                                                                        : "";
      return UsageError(prefix + *clash);
    }
  }
  return parsed;
}

}  // namespace fpw
