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
// operands it takes, the kind of its result, and the kind of every operand.
struct OperationInfo {
  Operation operation;
  std::string_view name;
  char symbol;
  int operand_count;
  ValueKind result;
  ValueKind operands;
};

// clang-format off
inline constexpr std::array<OperationInfo, 21> kOperations = {{
    {Operation::kAdd,         "add",          '+',  2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kSubtract,    "sub",          '-',  2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kMultiply,    "mul",          '*',  2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kDivide,      "div",          '/',  2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kSqrt,        "sqrt",         '\0', 1, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kFma,         "fma",          '\0', 3, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kRem,         "rem",          '\0', 2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kMin,         "min",          '\0', 2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kMax,         "max",          '\0', 2, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kEq,          "eq",           '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32},
    {Operation::kLt,          "lt",           '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32},
    {Operation::kLe,          "le",           '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32},
    {Operation::kEqSignaling, "eq_signaling", '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32},
    {Operation::kLtQuiet,     "lt_quiet",     '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32},
    {Operation::kLeQuiet,     "le_quiet",     '\0', 2, ValueKind::kBoolean,  ValueKind::kBinary32},
    {Operation::kF2i,         "f2i",          '\0', 1, ValueKind::kInt32,    ValueKind::kBinary32},
    {Operation::kF2u,         "f2u",          '\0', 1, ValueKind::kUint32,   ValueKind::kBinary32},
    {Operation::kI2f,         "i2f",          '\0', 1, ValueKind::kBinary32, ValueKind::kInt32},
    {Operation::kU2f,         "u2f",          '\0', 1, ValueKind::kBinary32, ValueKind::kUint32},
    {Operation::kRint,        "rint",         '\0', 1, ValueKind::kBinary32, ValueKind::kBinary32},
    {Operation::kNearbyint,   "nearbyint",    '\0', 1, ValueKind::kBinary32, ValueKind::kBinary32},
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

// The operation of one of the case characters '+', '-', '*', '/'; nothing for any other.
std::optional<Operation> OperationOfSymbol(char symbol);

}  // namespace fpw
