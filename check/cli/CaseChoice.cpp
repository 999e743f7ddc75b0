/*
 * Each check runs its tests in a fixed order and returns the message of the first that fails, so
 * of several conflicts the user sees one, and the order decides which. The parsed options are only
 * read. The callback is asked beside them where a field alone cannot tell a typed option from a
 * default, as with the generator. CheckCaseChoice rules out --op beside --ops before
 * CheckOperations interprets the operations, while CheckFormatChoice takes the text kept for a
 * format and parses it for that format.
 */
#include "check/cli/CaseChoice.h"

#include <algorithm>

#include "check/cases/FormatCaseSource.h"
#include "check/cases/OperationList.h"

namespace fpw {
namespace {

// Searches for each character only to its right, which still finds every pair: in "+-+" the first
// + meets the last at index 2. An empty text fails too.
bool EachOperatorAtMostOnce(const std::string& ops) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    if (!OperationOfSymbol(ops[i]) || ops.find(ops[i], i + 1) != std::string::npos) return false;
  }
  return !ops.empty();
}

// Takes a copy because it sorts, which puts equal operations next to each other for adjacent_find.
// Unlike the test on symbols, an empty list passes.
bool EachOperationAtMostOnce(std::vector<Operation> operations) {
  std::sort(operations.begin(), operations.end());
  return std::adjacent_find(operations.begin(), operations.end()) == operations.end();
}

// The option that chose the operations, as a message names it.
std::string OpsOption(const RunOptions& options,
                      const std::function<bool(std::string_view)>& given) {
  return (given("op") ? "--op " : "--ops ") + options.ops;
}

// Step 1 of the checks: the operations, for the generator and the reading.
std::optional<std::string> CheckOperations(const RunOptions& options,
                                           const std::function<bool(std::string_view)>& given) {
  const std::vector<Operation> operations = OperationsOf(options.ops);
  const bool named = IsNamedOperationList(options.ops);
  if (options.generator == CaseGenerator::kLevel1 || options.generator == CaseGenerator::kLevel2) {
    // Plain symbols are tested as characters but a named list as parsed operations, since a letter
    // may well recur within names.
    if (!named && !EachOperatorAtMostOnce(options.ops)) {
      return "--ops: a level takes each of + - * / at most once: '" + options.ops + "'";
    }
    if (named && !EachOperationAtMostOnce(operations)) {
      return "--ops: a level takes each operation at most once: '" + options.ops + "'";
    }
  }
  if (options.generator == CaseGenerator::kExhaustive) {
    for (const Operation operation : operations) {
      if (InfoOf(operation).operand_count != 1) {
        std::string one_operand;
        for (const OperationInfo& info : kOperations) {
          if (info.operand_count != 1) continue;
          one_operand += (one_operand.empty() ? "" : " ") + std::string(info.name);
        }
        return "--generator " + std::string(InfoOf(CaseGenerator::kExhaustive).name) +
               ": for operations of one operand only (" + one_operand + "), not " +
               std::string(OperationLabel(operation));
      }
    }
  }
  // Comes last, so a level with sqrt,sqrt in the workbench reading is told of the repeat first.
  if (options.reading != Reading::kIeee && named) {
    return OpsOption(options, given) + ": the workbench reading has + - * / only; add --model ieee";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckCaseChoice(const RunOptions& options, bool testfloat_format,
                                           const std::function<bool(std::string_view)>& given) {
  // Op and Ops both write run.ops, so with both typed one value has replaced the other and the
  // later tests would judge only the survivor.
  if (given("op") && given("ops")) return "--op and --ops exclude each other";
  if (std::optional<std::string> message = CheckOperations(options, given)) return message;

  // Step 2: a vector file instead of a generator, and what is judged against.
  if (!options.vectors.empty()) {
    if (given("generator")) return "--vectors and --generator exclude each other";
    if (given("ops")) return "--vectors takes --op (for lines without one), not --ops";
  }
  if (options.expected_from_file && options.vectors.empty()) {
    return "--expected file needs --vectors";
  }
  if (given("only") && options.vectors.empty()) return "--only needs --vectors REPORT";

  // Step 3: the line format of `vectors`. TestFloat's lines name no operation and end with
  // IEEE exception flags, which the model gives in every rounding.
  if (testfloat_format) {
    // Counts operations, not options: --ops with a single one passes as well.
    if (OperationsOf(options.ops).size() != 1) {
      return "--format testfloat: one operation (--op) only";
    }
    if (options.reading != Reading::kIeee) return "--format testfloat: needs --model ieee";
  }
  return std::nullopt;
}

// options.format must hold a value, as it is dereferenced untested.
std::optional<std::string> CheckFormatChoice(const VectorsOptions& options,
                                             const std::function<bool(std::string_view)>& given) {
  const RunOptions& run = options.cases;
  std::string with = "--float ";
  with += InfoOf(*options.format).name;
  if (given("op") && given("ops")) return "--op and --ops exclude each other";
  std::string generator = "--generator ";
  generator += InfoOf(run.generator).name;
  if (run.generator == CaseGenerator::kLevel1 || run.generator == CaseGenerator::kLevel2) {
    return generator + ": levels are f32's; with " + with + ", uniform or exhaustive";
  }
  if (!run.vectors.empty()) return "--vectors: a file's cases are f32's, not for " + with;
  if (given("shard")) return "--shard: not for " + with;
  if (run.generator == CaseGenerator::kExhaustive && given("seed")) {
    return "--seed: the exhaustive cases of " + with + " come in increasing order only";
  }
  // The kept text may name operations that run.ops never received. It is empty when neither option
  // stored one, and then the default applies.
  const std::string& ops = options.format_ops.empty() ? run.ops : options.format_ops;
  std::string option = given("op") ? "--op " : "--ops ";
  option += ops;
  std::string error;
  const std::optional<std::vector<FormatCase>> operations =
      FormatOperationsOf(ops, *options.format, error);
  if (!operations) return option + ": " + error;
  // The limit is on the operands of a case together: one f16 operand fits, the two of an f16
  // addition do not.
  if (run.generator == CaseGenerator::kExhaustive &&
      !FormatCaseSource::ExhaustiveCount(*operations)) {
    return generator + ": for operands of " + std::to_string(kExhaustiveBits) +
           " bits in all (one of f16 or bf16, or of an 8-bit format), not " + option;
  }
  if (options.testfloat_format && operations->size() != 1) {
    return "--format testfloat: one operation (--op) only";
  }
  return std::nullopt;
}

std::optional<std::string> CheckOddRounding(const RunOptions& options) {
  // Both fields matter: for near_even,odd the single field holds near_even and only the list shows
  // odd, while for odd alone the list is empty.
  const bool odd = options.rounding == Rounding::kOdd ||
                   std::find(options.roundings.begin(), options.roundings.end(), Rounding::kOdd) !=
                       options.roundings.end();
  if (odd && options.reading != Reading::kIeee) {
    return "--rounding odd: round to odd is a mode of the ieee reading; add --model ieee";
  }
  return std::nullopt;
}

}  // namespace fpw
