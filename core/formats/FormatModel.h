#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/formats/Format.h"
#include "core/formats/FormatRounding.h"
#include "core/model/Operation.h"
#include "core/model/Platform.h"

namespace fpw {

// Every operation of the format model: the binary32 model's, in its order, then the
// conversions to and from 64-bit integers and the conversion between two formats.
enum class FormatOperation : std::uint8_t {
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
  kF2i64,
  kF2u64,
  kI642f,
  kU642f,
  kConvert,
};

// What an operand or a result holds.
enum class FormatValue : std::uint8_t { kFloat, kBoolean, kInt32, kUint32, kInt64, kUint64 };

struct FormatOperationInfo {
  FormatOperation operation;
  std::string_view name;  // a conversion's name is made of its formats: "f32_to_f16"
  int operand_count;
  FormatValue result;
  FormatValue operands;
  bool in_eight_bit;  // offered in the 8-bit formats
};

// clang-format off
inline constexpr std::array<FormatOperationInfo, 26> kFormatOperations = {{
    {FormatOperation::kAdd,         "add",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kSubtract,    "sub",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kMultiply,    "mul",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kDivide,      "div",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kSqrt,        "sqrt",         1, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kFma,         "fma",          3, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kRem,         "rem",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kMin,         "min",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kMax,         "max",          2, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kEq,          "eq",           2, FormatValue::kBoolean, FormatValue::kFloat,  false},
    {FormatOperation::kLt,          "lt",           2, FormatValue::kBoolean, FormatValue::kFloat,  false},
    {FormatOperation::kLe,          "le",           2, FormatValue::kBoolean, FormatValue::kFloat,  false},
    {FormatOperation::kEqSignaling, "eq_signaling", 2, FormatValue::kBoolean, FormatValue::kFloat,  false},
    {FormatOperation::kLtQuiet,     "lt_quiet",     2, FormatValue::kBoolean, FormatValue::kFloat,  false},
    {FormatOperation::kLeQuiet,     "le_quiet",     2, FormatValue::kBoolean, FormatValue::kFloat,  false},
    {FormatOperation::kF2i,         "f2i",          1, FormatValue::kInt32,   FormatValue::kFloat,  false},
    {FormatOperation::kF2u,         "f2u",          1, FormatValue::kUint32,  FormatValue::kFloat,  false},
    {FormatOperation::kI2f,         "i2f",          1, FormatValue::kFloat,   FormatValue::kInt32,  false},
    {FormatOperation::kU2f,         "u2f",          1, FormatValue::kFloat,   FormatValue::kUint32, false},
    {FormatOperation::kRint,        "rint",         1, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kNearbyint,   "nearbyint",    1, FormatValue::kFloat,   FormatValue::kFloat,  false},
    {FormatOperation::kF2i64,       "f2i64",        1, FormatValue::kInt64,   FormatValue::kFloat,  false},
    {FormatOperation::kF2u64,       "f2u64",        1, FormatValue::kUint64,  FormatValue::kFloat,  false},
    {FormatOperation::kI642f,       "i642f",        1, FormatValue::kFloat,   FormatValue::kInt64,  false},
    {FormatOperation::kU642f,       "u642f",        1, FormatValue::kFloat,   FormatValue::kUint64, false},
    {FormatOperation::kConvert,     "",             1, FormatValue::kFloat,   FormatValue::kFloat,  true},
}};
// clang-format on

constexpr const FormatOperationInfo& InfoOf(FormatOperation operation) {
  return kFormatOperations[static_cast<std::size_t>(operation)];
}

// The binary32 model's operation under the same name.
constexpr FormatOperation FormatOperationOf(Operation operation) {
  return static_cast<FormatOperation>(operation);
}

// One case: the operation, the format of its floating-point operands (for a conversion the
// format converted from) and of its result (`to`, for a conversion the one converted to),
// and up to three operands, each in the low bits.
struct FormatCase {
  FormatOperation operation = FormatOperation::kAdd;
  Format format = Format::kF32;
  Format to = Format::kF32;
  std::array<std::uint64_t, 3> operands{};

  friend bool operator==(const FormatCase&, const FormatCase&) = default;
};

// The expected result of a case with its flags, in every mode, on a platform; `saturate`
// for conversions into an 8-bit format. An operation not offered in the format (arithmetic
// in an 8-bit format) gives nothing.
//   f16 add 3C00 3C00 -> 4000       f32_to_e4m3 43E80000 (464), near_even -> 7E
//   f64 f2i64 43E0000000000000 (2^63) -> 7FFFFFFFFFFFFFFF, invalid (riscv)
std::optional<WideResult> ExpectedInFormat(const FormatCase& test_case, Rounding rounding,
                                           const Platform& platform, bool saturate = false);

}  // namespace fpw
