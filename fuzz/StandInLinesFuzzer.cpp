// The stand-in's reading of a byte stream: LineSplitter and CaseResponder on arbitrary
// bytes, cut into chunks at arbitrary places. The answers must not depend on where the
// stream was cut, and each must be a pattern or an error line, ended by CR LF.
//
// Input layout: byte 0 seeds the chunk lengths (1 to 32 bytes each); the rest is the
// stream, with faults on every 3rd, 5th and 7th case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "standin/CaseResponder.h"
#include "text/LineSplitter.h"

namespace {

fpw::ResponderSettings Settings() {
  fpw::ResponderSettings settings;
  settings.reading = fpw::Reading::kWorkbench;
  settings.faults = {.wrong_every = 3, .drop_every = 5, .garble_every = 7};
  return settings;
}

std::string Answers(std::string_view stream, std::uint8_t seed) {
  fpw::LineSplitter splitter;
  fpw::CaseResponder responder(Settings());
  std::string answers;
  fpw::fuzz::ChunkCutter cutter(seed);
  while (!stream.empty()) {
    const std::size_t length = cutter.NextLength(stream.size());
    const std::string_view chunk = stream.substr(0, length);
    splitter.Feed(chunk, [&](std::string_view line, std::size_t end_offset) {
      FPW_FUZZ_CHECK(end_offset >= 1 && end_offset <= chunk.size());
      FPW_FUZZ_CHECK(line.size() <= fpw::LineSplitter::kMaxLineLength);
      responder.Respond(line, answers);
    });
    stream.remove_prefix(length);
  }
  return answers;
}

bool IsAnswerLine(std::string_view line) {
  if (line == "error: not a case" || line == "error: overflow") return true;
  // A named operation, refused in the workbench reading.
  if (line.starts_with("error: ") && line.ends_with(" needs --model ieee")) return true;
  if (line.size() != 8) return false;
  for (const char c : line) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string whole = Answers(stream, 0);
  FPW_FUZZ_CHECK(Answers(stream, data[0]) == whole);
  std::string_view rest = whole;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    FPW_FUZZ_CHECK(end != std::string_view::npos);
    FPW_FUZZ_CHECK(IsAnswerLine(rest.substr(0, end)));
    rest.remove_prefix(end + 2);
  }
  return 0;
}
