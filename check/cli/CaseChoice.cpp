#include "check/cli/CaseChoice.h"

namespace fpw {
namespace {

bool EachOperatorAtMostOnce(const std::string& ops) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (!IsCaseOperator(ops[i]) || ops.find(ops[i], i + 1) != std::string::npos) return false;
  }
  return !ops.empty();
}

}  // namespace

std::optional<std::string> CheckCaseChoice(const RunOptions& options, bool testfloat_format,
                                           const std::function<bool(std::string_view)>& given) {
  // Step 1: the source and the operators.
  if (given("op") && given("ops")) return "--op and --ops exclude each other";
  if (options.generator != CaseGenerator::kUniform && !EachOperatorAtMostOnce(options.ops)) {
    return "--ops: a level takes each of + - * / at most once: '" + options.ops + "'";
  }

  // Step 2: a vector file instead of a generator, and what is judged against.
  if (!options.vectors.empty()) {
    if (given("generator")) return "--vectors and --generator exclude each other";
    if (given("ops")) return "--vectors takes --op (for lines without one), not --ops";
  }
  if (options.expected_from_file && options.vectors.empty()) {
    return "--expected file needs --vectors";
  }
  if (given("only") && options.vectors.empty()) return "--only needs --vectors REPORT";

  // Step 3: the line format of `vectors`. TestFloat's lines name no operator and end with
  // IEEE exception flags, which the model gives in every rounding.
  if (testfloat_format) {
    if (options.ops.size() != 1) return "--format testfloat: one operator (--op) only";
    if (options.reading != Reading::kIeee) return "--format testfloat: needs --model ieee";
  }
  return std::nullopt;
}

}  // namespace fpw
