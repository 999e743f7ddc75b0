// Cases a second through fpu-standin --pty, seen from a raw client on its pseudo-terminal:
// lock-step (one case, then its answer) and pipelined (64 cases in flight).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "testing/StandInProcess.h"

namespace fpw::test_support {
namespace {

constexpr std::size_t kAnswerLength = 10;  // eight hex digits, CR, LF
constexpr int kCasesPerRun = 20000;

// Case lines of varied operands and operators, each ended with CR.
std::vector<std::string> CaseLines() {
  std::vector<std::string> lines;
  std::uint64_t state = 0x243F6A8885A308D3u;
  for (int i = 0; i < 4096; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    char line[20];
    std::snprintf(line, sizeof line, "%08X%c%08X\r", static_cast<unsigned>(state >> 32),
                  "+-*/"[i % 4], static_cast<unsigned>(state));
    lines.emplace_back(line);
  }
  return lines;
}

class Session {
 public:
  Session() : process_({"--pty"}) { client_ = OpenRaw(process_.FirstLine()); }
  bool Ready() const { return client_.Valid(); }
  int Client() const { return client_.Get(); }

 private:
  StandInProcess process_;
  UniqueFd client_;
};

// Sends `count` cases with at most `window` unanswered at any time; false when an answer
// went missing.
bool Run(const Session& session, const std::vector<std::string>& lines, int count, int window) {
  std::string batch;
  int sent = 0;
  std::size_t received_bytes = 0;
  while (received_bytes < static_cast<std::size_t>(count) * kAnswerLength) {
    const int answered = static_cast<int>(received_bytes / kAnswerLength);
    batch.clear();
    for (; sent < count && sent - answered < window; ++sent) batch += lines[sent % lines.size()];
    if (!batch.empty() && !WriteAll(session.Client(), batch)) return false;
    const std::string got = ReadBytes(session.Client(), 1 << 16, std::chrono::milliseconds(0));
    if (got.empty()) {
      const std::string waited = ReadBytes(session.Client(), kAnswerLength);
      if (waited.empty()) return false;
      received_bytes += waited.size();
    }
    received_bytes += got.size();
  }
  return true;
}

void BM_CasesThroughPty(benchmark::State& state) {
  const int window = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = CaseLines();
  Session session;
  if (!session.Ready()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  for (auto _ : state) {
    if (!Run(session, lines, kCasesPerRun, window)) {
      state.SkipWithError("an answer went missing");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCasesPerRun);
}
BENCHMARK(BM_CasesThroughPty)
    ->ArgName("in_flight")
    ->Arg(1)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace fpw::test_support

BENCHMARK_MAIN();
