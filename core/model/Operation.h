#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fpw {

// Every operation of a single-precision unit.
enum class Operation : std::uint8_t {
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kSqrt,
  kFma,
  kRem,
  kMin,
  kMax,
  kEq,
  kLt,
  kLe,
  kEqSignaling,
  kLtQuiet,
  kLeQuiet,
  kF2i,
  kF2u,
  kI2f,
  kU2f,
  kRint,
  kNearbyint,
};

// What a 32-bit operand or result holds.
enum class ValueKind : std::uint8_t {
  kBinary32,  // an IEEE 754 binary32 pattern
  kBoolean,   // 0 or 1
  kInt32,     // a two's complement integer
  kUint32,    // an unsigned integer
};

// All that is known of one operation: its name, its symbol (none when '\0'), how many
// operands it takes, the kind of its result, the kind of every operand, the name a
// report spells out where it differs from the name ("subtract" for sub), and what its
// cases do, after "cases that" ("take a square root").
struct OperationInfo {
  Operation operation;
  std::string_view name;
  char symbol;
  int operand_count;
  ValueKind result;
  ValueKind operands;
  std::string_view long_name;
  std::string_view clause;
};

// clang-format off
inline constexpr std::array<OperationInfo, 21> kOperations = {{
    {Operation::kAdd,         "add",          '+',  2, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "add"},
    {Operation::kSubtract,    "sub",          '-',  2, ValueKind::kBinary32, ValueKind::kBinary32,
     "subtract", "subtract"},
    {Operation::kMultiply,    "mul",          '*',  2, ValueKind::kBinary32, ValueKind::kBinary32,
     "multiply", "multiply"},
    {Operation::kDivide,      "div",          '/',  2, ValueKind::kBinary32, ValueKind::kBinary32,
     "divide", "divide"},
    {Operation::kSqrt,        "sqrt",         '\0', 1, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "take a square root"},
    {Operation::kFma,         "fma",          '\0', 3, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "multiply and add in one rounding"},
    {Operation::kRem,         "rem",          '\0', 2, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "take a remainder"},
    {Operation::kMin,         "min",          '\0', 2, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "take a minimum"},
    {Operation::kMax,         "max",          '\0', 2, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "take a maximum"},
    {Operation::kEq,          "eq",           '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32,
     "", "compare for equality"},
    {Operation::kLt,          "lt",           '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32,
     "", "compare for less"},
    {Operation::kLe,          "le",           '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32,
     "", "compare for less or equal"},
    {Operation::kEqSignaling, "eq_signaling", '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32,
     "", "compare for equality, signalling on NaNs"},
    {Operation::kLtQuiet,     "lt_quiet",     '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32,
     "", "compare for less, quiet on NaNs"},
    {Operation::kLeQuiet,     "le_quiet",     '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32,
     "", "compare for less or equal, quiet on NaNs"},
    {Operation::kF2i,         "f2i",          '\0', 1, ValueKind::kInt32,    ValueKind::kBinary32,
     "", "convert to an int32"},
    {Operation::kF2u,         "f2u",          '\0', 1, ValueKind::kUint32,   ValueKind::kBinary32,
     "", "convert to a uint32"},
    {Operation::kI2f,         "i2f",          '\0', 1, ValueKind::kBinary32, ValueKind::kInt32,
     "", "convert an int32"},
    {Operation::kU2f,         "u2f",          '\0', 1, ValueKind::kBinary32, ValueKind::kUint32,
     "", "convert a uint32"},
    {Operation::kRint,        "rint",         '\0', 1, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "round to an integral value"},
    {Operation::kNearbyint,   "nearbyint",    '\0', 1, ValueKind::kBinary32, ValueKind::kBinary32,
     "", "round to an integral value, never inexact"},
}};
// clang-format on

// The row of an operation.
constexpr const OperationInfo& InfoOf(Operation operation) {
  return kOperations[static_cast<std::size_t>(operation)];
}

// The operation of a name ("sqrt", "add") or a symbol ("+"); nothing for any other text.
std::optional<Operation> ParseOperation(std::string_view name_or_symbol);

// The symbol where the operation has one ("+"), else its name ("sqrt"): how lines and
// reports write it.
std::string_view OperationLabel(Operation operation);

// The long name where the operation has one ("subtract"), else its name ("sqrt").
std::string_view OperationLongName(Operation operation);

// The operation of one of the case characters '+', '-', '*', '/'; nothing for any other.
std::optional<Operation> OperationOfSymbol(char symbol);

}  // namespace fpw
