#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Operation.h"
#include "core/model/OperationCase.h"
#include "core/model/Rounding.h"

namespace fpw {

// How a unit spells the operations and rounding modes in its lines. An operation not
// named is its symbol or else its name ("+", "sqrt"); a rounding mode not named has no
// spelling.
class UnitWords {
 public:
  // Reads "OP=TEXT" (--op-name), OP an operation's name or symbol; false, with `error` set,
  // otherwise.
  //   "*=MUL" -> '*' spelled "MUL"      "sqrt=SQRT" -> sqrt spelled "SQRT"
  bool AddOperatorName(std::string_view info, std::string& error);
  // Reads "MODE=TEXT" (--rm-name), MODE a rounding mode's name.
  //   "minMag=RTZ" -> minMag spelled "RTZ"
  bool AddRoundingName(std::string_view info, std::string& error);

  std::string_view OperatorName(Operation operation) const;
  const std::optional<std::string>& RoundingName(Rounding rounding) const;

 private:
  std::array<std::string, kOperations.size()> operations_ = Labels();
  std::array<std::optional<std::string>, kRoundings.size()> roundings_;

  static std::array<std::string, kOperations.size()> Labels();
};

// The line a unit is sent for a case, from a format of text and fields (--send):
//   {a} {b} {c}  an operand, eight upper-case hex digits
//   {operands}   the operation's operands, A [B [C]], one space apart
//   {op}         the operation       {rm}  the rounding mode
//   {n}          the case number     {{ }} a brace
//   "{a}{op}{b}"              -> "3F800000+40000000"
//   "{op} {a} {b} {rm} #{n}"  -> "ADD 3F800000 40000000 RNE #17"
//   "{op} {operands}"         -> "sqrt 40800000", "fma 3F800000 40000000 40400000"
// The default writes a case of + - * / as "{a}{op}{b}" and any other as "{op} {operands}".
// The line end is not part of it.
class CaseLineFormat {
 public:
  static constexpr std::string_view kDefault = "{a}{op}{b}";

  // The default format, with the operations spelled as `words` spell them.
  static CaseLineFormat Default(UnitWords words = UnitWords());
  // Nothing, with `error` set, for a format with an unknown field, a lone brace, or a field
  // the run cannot fill: {c} where none of `operations` (those the run sends) takes a third
  // operand, and {rm} where one of `roundings` (the modes the run uses) has no name in
  // `words`.
  static std::optional<CaseLineFormat> Parse(std::string_view format, UnitWords words,
                                             std::span<const Rounding> roundings,
                                             std::span<const Operation> operations,
                                             std::string& error);

  bool UsesRounding() const { return uses_rounding_; }
  // Appends the line for `test_case` in `rounding`, the run's case `number`.
  void Append(const OperationCase& test_case, Rounding rounding, std::uint64_t number,
              std::string& out) const;
  std::string Line(const OperationCase& test_case, Rounding rounding, std::uint64_t number) const;

 private:
  enum class Field { kText, kA, kB, kC, kOperands, kOp, kRounding, kNumber };
  struct Piece {
    Field field;
    std::string text;  // for kText
  };

  CaseLineFormat(std::vector<Piece> pieces, std::vector<Piece> named_pieces, UnitWords words);

  std::vector<Piece> pieces_;
  std::vector<Piece> named_pieces_;  // for operations without a symbol; empty: pieces_
  UnitWords words_;
  bool uses_rounding_ = false;
};

}  // namespace fpw
