#include "standin/CaseResponder.h"

#include <optional>

#include "core/TestCase.h"

namespace fpw {
namespace {

constexpr std::string_view kNotACase = "error: not a case";
constexpr std::string_view kGarbled = "error: overflow";
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool FallsOn(std::uint32_t every, std::uint64_t count) { return every != 0 && count % every == 0; }

void AppendPattern(std::uint32_t pattern, std::string& out) {
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHexDigits[(pattern >> shift) & 0xF]);
}

}  // namespace

std::string_view LineEndBytes(LineEnd line_end) {
  switch (line_end) {
    case LineEnd::kCr:
      return "\r";
    case LineEnd::kLf:
      return "\n";
    case LineEnd::kCrLf:
      break;
  }
  return "\r\n";
}

CaseResponder::CaseResponder(const ResponderSettings& settings) : settings_(settings) {}

void CaseResponder::Respond(std::string_view line, std::string& out) {
  if (line.empty()) return;
  const std::optional<TestCase> test_case = ParseCaseLine(line);
  if (!test_case) {
    out.append(kNotACase);
  } else {
    ++cases_;
    const FaultSettings& faults = settings_.faults;
    if (FallsOn(faults.drop_every, cases_)) return;
    if (FallsOn(faults.garble_every, cases_)) {
      out.append(kGarbled);
    } else {
      std::optional<std::uint32_t> pattern =
          ExpectedPattern(*test_case, settings_.reading, settings_.rounding);
      if (!pattern) pattern = ExpectedPattern(*test_case, Reading::kIeee, settings_.rounding);
      const std::uint32_t flip = FallsOn(faults.wrong_every, cases_) ? 1u : 0u;
      AppendPattern(*pattern ^ flip, out);
    }
  }
  out.append(LineEndBytes(settings_.line_end));
}

}  // namespace fpw
