// Peak memory of the commands that read a whole report or vector file, on files of ten
// million rows: `map`, `merge` of two shards, `run --vectors` with --cases 1000 and whole,
// and a 1 GB sparse file with no line end given to `map` and `run --vectors`; and of the
// exhaustive generator's vectors, a thousand cases beside a hundred million, which must
// take the same memory; and level 2 of + with flags, 7.5M lines. Each command
// runs in a process of its own; the figure is its peak resident set (wait4's ru_maxrss).
// The goal is under 64 MiB for each.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "check/report/CsvReport.h"
#include "check/report/RunManifest.h"
#include "check/run/RunCases.h"

namespace {

constexpr std::uint64_t kRows = 10'000'000;

struct Peak {
  int status = -1;
  long kib = 0;
};

// Runs `arguments` (the program first) with standard output and error to /dev/null.
Peak Measure(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Peak peak;
  rusage usage{};
  int status = 0;
  if (wait4(child, &status, 0, &usage) == child) {
    peak.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    peak.kib = usage.ru_maxrss;
  }
  return peak;
}

// A report of `kRows` rows, every `shards`-th from `first`, with its manifest. The rows
// hold the cases of the run the manifest names, as merge checks them.
void WriteReport(const std::string& path, std::uint64_t first, std::uint64_t shards) {
  fpw::RunManifest manifest;
  fpw::RunManifest::Identity& identity = manifest.identity;
  identity.seed = 1;
  identity.reading = "workbench";
  identity.rounding = "near_even";
  identity.generator = "uniform";
  identity.ops = "+-*/";
  identity.cases = kRows;
  manifest.shard_index = first;
  manifest.shard_count = shards;
  manifest.state = "finished";

  fpw::CsvReport report;
  std::string error;
  report.Open(path, error);
  fpw::CaseResult row;
  row.port = "/dev/ttyUSB0";
  row.verdict = fpw::Verdict::kPass;
  row.ulps = 0;
  row.answer = "3F800000";
  const std::unique_ptr<fpw::NumberedCases> cases = fpw::GeneratedCasesOf(identity);
  while (const std::optional<fpw::NumberedCase> next = cases->Next()) {
    if ((next->number - first) % shards != 0) continue;
    row.number = next->number;
    row.test_case = next->test_case;
    row.expected = row.got = next->test_case.operands[0] ^ 0x00FF00FFu;
    report.Write(row);
  }
  report.Close(error);
  fpw::WriteManifest(fpw::ManifestPath(path), manifest, error);
}

void WriteVectors(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  for (std::uint64_t i = 0; i < kRows; ++i) {
    const auto pattern = static_cast<std::uint32_t>(i * 2654435761u);
    std::fprintf(file, "%08X%c%08X\n", pattern, "+-*/"[i % 4], pattern ^ 0x5A5A5A5Au);
  }
  std::fclose(file);
}

// A stand-in on a fresh pseudo-terminal, for the runs.
class StandIn {
 public:
  StandIn() {
    process_.start(FPW_STANDIN, {"--pty"});
    if (process_.waitForReadyRead(5000)) path_ = process_.readLine().trimmed().toStdString();
  }
  ~StandIn() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  const std::string& path() const { return path_; }

 private:
  QProcess process_;
  std::string path_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString() + "/";
  std::printf("writing %llu-row files in %s\n", static_cast<unsigned long long>(kRows),
              base.c_str());
  std::fflush(stdout);
  WriteReport(base + "run.csv", 1, 1);
  WriteReport(base + "odd.csv", 1, 2);
  WriteReport(base + "even.csv", 2, 2);
  WriteVectors(base + "cases.txt");
  std::filesystem::resize_file(
      [&] {
        std::fclose(std::fopen((base + "sparse.txt").c_str(), "w"));
        return base + "sparse.txt";
      }(),
      std::uintmax_t{1} << 30);

  const std::string check = FPW_CHECK;
  struct Command {
    const char* name;
    bool needs_unit;
    std::vector<std::string> arguments;
  };
  const Command commands[] = {
      {"map, 10M-row report", false, {"map", base + "run.csv", "--html", base + "map.html"}},
      {"merge, two 5M-row shards",
       false,
       {"merge", base + "odd.csv", base + "even.csv", "--report", base + "merged.csv"}},
      {"run --vectors 10M lines --cases 1000",
       true,
       {"--vectors", base + "cases.txt", "--cases", "1000"}},
      {"run --vectors 10M lines, all",
       true,
       {"--vectors", base + "cases.txt", "--in-flight", "64", "--report", base + "all.csv"}},
      {"map, 1 GB sparse file", false, {"map", base + "sparse.txt", "--html", base + "s.html"}},
      {"run --vectors 1 GB sparse file", true, {"--vectors", base + "sparse.txt"}},
      {"vectors exhaustive sqrt, 1000 cases",
       false,
       {"vectors", "--generator", "exhaustive", "--op", "sqrt", "--model", "ieee", "--cases",
        "1000"}},
      {"vectors exhaustive sqrt, 100M cases",
       false,
       {"vectors", "--generator", "exhaustive", "--op", "sqrt", "--model", "ieee", "--cases",
        "100000000"}},
      {"vectors level2 +, with flags",
       false,
       {"vectors", "--generator", "level2", "--op", "+", "--model", "ieee", "--format", "testfloat",
        "--seed", "1"}},
  };
  std::printf("%-40s %10s %7s\n", "command", "peak MiB", "status");
  for (const Command& command : commands) {
    std::vector<std::string> arguments = {check};
    std::unique_ptr<StandIn> unit;
    if (command.needs_unit) {
      unit = std::make_unique<StandIn>();
      arguments.insert(arguments.end(), {"run", "--port", unit->path()});
    }
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    const Peak peak = Measure(arguments);
    std::printf("%-40s %10.1f %7d\n", command.name, static_cast<double>(peak.kib) / 1024.0,
                peak.status);
    std::fflush(stdout);
  }
  return 0;
}
