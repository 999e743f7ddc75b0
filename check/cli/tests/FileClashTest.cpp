// The files of one command that must not be one file, through the command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "check/cli/CommandLine.h"

namespace fpw {
namespace {

// Runs each row of a table through ParseCommandLine and checks whether two of its paths are
// reported as the same file. The test builds one temporary directory that all rows share, then
// swaps its path in for "@" in both the arguments and the expected message. Rows with a message
// must give a usage error that opens with it, while rows with an empty message must not give one.
struct ClashCase {
  const char* name;
  QStringList arguments;  // "@" stands for the test's directory
  const char* message;    // the usage error's first line, with "@" likewise; "": no clash
};

// In the directory: a report "run.csv", a hard link "hard.csv" and a symbolic link
// "soft.csv" to it, and an empty directory "sub".
const ClashCase kCases[] = {
    {"TwoOutputsNotYetThere",
     {"run", "--port", "/dev/tty0", "--report", "@/out", "--junit", "@/out"},
     "fpu-check: --report '@/out' and --junit '@/out' are the same file"},
    {"CanonicalPathOfAFileNotYetThere",
     {"run", "--port", "/dev/tty0", "--junit", "@/sub/../out", "--html", "@/out"},
     "fpu-check: --junit '@/sub/../out' and --html '@/out' are the same file"},
    {"ReportOverItsVectors",
     {"run", "--port", "/dev/tty0", "--vectors", "@/run.csv", "--report", "@/hard.csv"},
     "fpu-check: --vectors '@/run.csv' and --report '@/hard.csv' are the same file"},
    {"ThroughASymbolicLink",
     {"run", "--port", "/dev/tty0", "--vectors", "@/soft.csv", "--html", "@/run.csv"},
     "fpu-check: --vectors '@/soft.csv' and --html '@/run.csv' are the same file"},
    {"ReportIntoThePort",
     {"run", "--port", "/dev/null", "--report", "/dev/null"},
     "fpu-check: --port '/dev/null' and --report '/dev/null' are the same file"},
    {"OnePortTwice",
     {"run", "--port", "/dev/null", "--port", "/dev/null"},
     "fpu-check: --port '/dev/null' and --port '/dev/null' are the same file"},
    {"MapOverItsReport",
     {"map", "@/run.csv", "--html", "@/soft.csv"},
     "fpu-check: map: REPORT '@/run.csv' and --html '@/soft.csv' are the same file"},
    // Relative spellings, run in the directory, of files that do not exist yet.
    {"RelativeSpellingsNotYetThere",
     {"run", "--port", "/dev/tty0", "--report", "new.csv", "--junit", "./new.csv"},
     "fpu-check: --report 'new.csv' and --junit './new.csv' are the same file"},
    {"RelativeAndAbsoluteNotYetThere",
     {"run", "--port", "/dev/tty0", "--junit", "sub/../new.xml", "--html", "@/new.xml"},
     "fpu-check: --junit 'sub/../new.xml' and --html '@/new.xml' are the same file"},
    {"OutputOverTheManifest",
     {"run", "--port", "/dev/tty0", "--report", "new.csv", "--junit", "new.csv.json"},
     "fpu-check: --report's manifest 'new.csv.json' and --junit 'new.csv.json' are the same "
     "file"},
    {"VectorsAreTheManifest",
     {"run", "--port", "/dev/tty0", "--vectors", "@/run.csv", "--report", "sub/../run"},
     ""},
    {"MergedOverAShard",
     {"merge", "run.csv", "@/other.csv", "--report", "soft.csv"},
     "fpu-check: merge: REPORT 'run.csv' and --report 'soft.csv' are the same file"},
    {"MergedOverAShardsManifest",
     {"merge", "@/a.csv", "b.csv", "--report", "a.csv.json"},
     "fpu-check: merge: REPORT's manifest '@/a.csv.json' and --report 'a.csv.json' are the "
     "same file"},
    // A program behind exec: names no file: two units may run one program.
    {"ProgramsNameNoFile", {"run", "--port", "exec:./unit", "--port", "exec:./unit"}, ""},
    {"OutputsThatKeepNothing",
     {"run", "--port", "/dev/tty0", "--junit", "/dev/null", "--html", "/dev/null"},
     ""},
    {"StandardOutputAndFiles",
     {"run", "--port", "/dev/tty0", "--vectors", "@/run.csv", "--report", "-", "--junit", "@/out"},
     ""},
};

TEST(ParseCommandLine, FilesThatMustNotBeOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile report(dir.filePath("run.csv"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  report.close();
  const std::filesystem::path path = dir.filePath("run.csv").toStdString();
  std::filesystem::create_symlink(path, path.parent_path() / "soft.csv");
  std::filesystem::create_hard_link(path, path.parent_path() / "hard.csv");
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  const auto in_dir = [&](QString text) { return text.replace("@", dir.path()); };
  // Relative paths are relative to the directory.
  const QString was = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));

  for (const ClashCase& c : kCases) {
    SCOPED_TRACE(c.name);
    QStringList arguments{"fpu-check"};
    for (const QString& argument : c.arguments) arguments << in_dir(argument);
    const ParsedCommand parsed = ParseCommandLine(arguments, "1");
    const QString message = in_dir(c.message);
    if (message.isEmpty()) {
      EXPECT_NE(parsed.kind, ParsedCommand::Kind::kUsageError) << parsed.text;
      continue;
    }
    EXPECT_EQ(parsed.kind, ParsedCommand::Kind::kUsageError);
    EXPECT_EQ(parsed.text.substr(0, parsed.text.find('\n')), message.toStdString());
  }
  QDir::setCurrent(was);
}

}  // namespace
}  // namespace fpw
