#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/TestCase.h"
#include "core/Verdict.h"

namespace fpw {

// How a unit spells the operators and rounding modes in its lines. An operator not named
// is its symbol; a rounding mode not named has no spelling.
class UnitWords {
 public:
  // Reads "OP=TEXT" (--op-name), OP one of + - * /; false, with `error` set, otherwise.
  //   "*=MUL" -> '*' spelled "MUL"
  bool AddOperatorName(std::string_view info, std::string& error);
  // Reads "MODE=TEXT" (--rm-name), MODE a rounding mode's name.
  //   "minMag=RTZ" -> minMag spelled "RTZ"
  bool AddRoundingName(std::string_view info, std::string& error);

  std::string_view OperatorName(char op) const;
  const std::optional<std::string>& RoundingName(Rounding rounding) const;

 private:
  std::array<std::string, 4> operators_ = {"+", "-", "*", "/"};
  std::array<std::optional<std::string>, kRoundings.size()> roundings_;
};

// The line a unit is sent for a case, from a format of text and fields (--send):
//   {a} {b} {c}  an operand, eight upper-case hex digits
//   {op}         the operator        {rm}  the rounding mode
//   {n}          the case number     {{ }} a brace
//   "{a}{op}{b}"              -> "3F800000+40000000" (the default)
//   "{op} {a} {b} {rm} #{n}"  -> "ADD 3F800000 40000000 RNE #17"
// The line end is not part of it.
class CaseLineFormat {
 public:
  static constexpr std::string_view kDefault = "{a}{op}{b}";

  // Nothing, with `error` set, for a format with an unknown field, a lone brace, or a field
  // the run cannot fill: {c}, as + - * / take two operands, and {rm} where one of
  // `roundings` (the modes the run uses) has no name in `words`.
  // The format kDefault, with the operators' symbols.
  static CaseLineFormat Default();
  static std::optional<CaseLineFormat> Parse(std::string_view format, UnitWords words,
                                             std::span<const Rounding> roundings,
                                             std::string& error);

  bool UsesRounding() const { return uses_rounding_; }
  // Appends the line for `test_case` in `rounding`, the run's case `number`.
  void Append(const TestCase& test_case, Rounding rounding, std::uint64_t number,
              std::string& out) const;
  std::string Line(const TestCase& test_case, Rounding rounding, std::uint64_t number) const;

 private:
  enum class Field { kText, kA, kB, kOp, kRounding, kNumber };
  struct Piece {
    Field field;
    std::string text;  // for kText
  };

  CaseLineFormat(std::vector<Piece> pieces, UnitWords words);

  std::vector<Piece> pieces_;
  UnitWords words_;
  bool uses_rounding_ = false;
};

}  // namespace fpw
