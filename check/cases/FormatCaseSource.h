#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "check/cases/CaseGenerator.h"
#include "core/formats/FormatModel.h"

namespace fpw {

// The operations of `ops` in `format`: a set of the symbols + - * / (add sub mul div), or
// a comma list of the format model's names and conversions (FROM_to_TO, which take their
// operand in FROM). Nothing, with the reason in `error`, for a name the model lacks or an
// operation the format does not offer (the 8-bit formats have conversions only):
//   ("+-", f16) -> add, sub in f16       ("sqrt,f16_to_f32", bf16) -> sqrt in bf16, f16 to f32
//   ("+", e4m3) -> nothing, "e4m3 has conversions only (FROM_to_TO)"
std::optional<std::vector<FormatCase>> FormatOperationsOf(std::string_view ops, Format format,
                                                          std::string& error);

// Every case of the exhaustive generator fits this many operand bits in all: each pattern
// of a 16-bit format's one operand, or of an 8-bit format's.
inline constexpr int kExhaustiveBits = 16;

// The cases of `vectors --float`, in the operations' formats: drawn uniformly (each
// operation equally likely, each operand bit a fair coin, from `seed`), or every operand
// pattern of each operation in turn, in increasing order, where they fit kExhaustiveBits.
class FormatCaseSource {
 public:
  FormatCaseSource(std::vector<FormatCase> operations, CaseGenerator generator, std::uint64_t seed);

  // The next case; nothing when the exhaustive cases are all made.
  std::optional<FormatCase> Next();

  // How many cases the exhaustive generator makes (2^16 for sqrt in f16, 2^8 for a
  // conversion from e4m3); nothing for the endless uniform one, or where an operation's
  // operands do not fit.
  static std::optional<std::uint64_t> ExhaustiveCount(const std::vector<FormatCase>& operations);

 private:
  std::vector<FormatCase> operations_;
  CaseGenerator generator_;
  std::mt19937_64 engine_;
  std::size_t operation_ = 0;  // exhaustive: the operation whose patterns are being made
  std::uint64_t pattern_ = 0;  // and its next operands, side by side
};

}  // namespace fpw
