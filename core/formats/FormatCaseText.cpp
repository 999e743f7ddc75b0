/*
 * Turns lines of text into format cases and back, and writes results as hex digits or as readable
 * values. The name is resolved first, because the row it leads to says how many operands follow
 * and of what kind. Reading and writing take their digit counts from one function, so both sides
 * agree on the widths.
 */
#include "core/formats/FormatCaseText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/formats/FormatConversions.h"

namespace fpw {
namespace {

// Only a float's width depends on the format, so that case leaves the switch: f16 has 16 bits,
// hence 4 digits. An integer's digits stay the same whatever the format.
int DigitsOf(FormatValue kind, Format format) {
  switch (kind) {
    case FormatValue::kBoolean:
      return 1;
    case FormatValue::kInt32:
    case FormatValue::kUint32:
      return 8;
    case FormatValue::kInt64:
    case FormatValue::kUint64:
      return 16;
    case FormatValue::kFloat:
      break;
  }
  return LayoutOf(format).width / 4;
}

std::optional<std::uint64_t> ParseHex(std::string_view text, int digits) {
  // The length must match exactly, so a short operand is refused, not padded. With at most 16
  // digits the shifts below lose no bits.
  if (static_cast<int>(text.size()) != digits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char ch : text) {
    int digit = 0;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else if (ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::string Hex(std::uint64_t value, int digits) {
  // Room for 16 digits and the terminator. The digit count is a minimum: a value too large for it
  // is written longer, not cut.
  char text[17];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// A conversion reads its operand in one format and gives its result in the other, so the result's
// digits and classes must come from the target.
Format ResultFormat(const FormatCase& test_case) {
  return test_case.operation == FormatOperation::kConvert ? test_case.to : test_case.format;
}

}  // namespace

std::optional<FormatCase> ParseFormatOperation(std::string_view name, Format format) {
  const std::size_t to = name.find("_to_");
  // A name holding "_to_" is settled here and never reaches the table: for "f32_to_e4m3" the mark
  // is at 3 and the target starts at 7. One unknown side refuses the whole name.
  if (to != name.npos) {
    const std::optional<Format> from_format = ParseFormat(name.substr(0, to));
    const std::optional<Format> to_format = ParseFormat(name.substr(to + 4));
    if (!from_format || !to_format) return std::nullopt;
    return FormatCase{FormatOperation::kConvert, *from_format, *to_format, {}};
  }
  for (const FormatOperationInfo& info : kFormatOperations) {
    // A row without a name must not match the empty name that a line starting with a blank yields.
    if (!info.name.empty() && info.name == name)
      return FormatCase{info.operation, format, format, {}};
  }
  return std::nullopt;
}

std::optional<FormatCase> ParseFormatCase(std::string_view line, Format format) {
  const std::size_t space = line.find(' ');
  if (space == line.npos) return std::nullopt;
  std::optional<FormatCase> test_case = ParseFormatOperation(line.substr(0, space), format);
  if (!test_case) return std::nullopt;
  const FormatOperationInfo& info = InfoOf(test_case->operation);
  std::string_view rest = line.substr(space + 1);
  for (int i = 0; i < info.operand_count; ++i) {
    const std::size_t end = rest.find(' ');
    // A blank must follow each operand but the last. This refuses missing operands, extra ones and
    // a trailing blank; a doubled blank leaves an empty operand, which ParseHex refuses.
    if ((end == rest.npos) != (i + 1 == info.operand_count)) return std::nullopt;
    const std::optional<std::uint64_t> operand =
        ParseHex(rest.substr(0, end), DigitsOf(info.operands, test_case->format));
    if (!operand) return std::nullopt;
    test_case->operands[static_cast<std::size_t>(i)] = *operand;
    if (end != rest.npos) rest.remove_prefix(end + 1);
  }
  return test_case;
}

std::string FormatCaseLine(const FormatCase& test_case) {
  const FormatOperationInfo& info = InfoOf(test_case.operation);
  std::string line = test_case.operation == FormatOperation::kConvert
                         ? std::string(InfoOf(test_case.format).name) + "_to_" +
                               std::string(InfoOf(test_case.to).name)
                         : std::string(info.name);
  for (int i = 0; i < info.operand_count; ++i) {
    line += ' ';
    line += Hex(test_case.operands[static_cast<std::size_t>(i)],
                DigitsOf(info.operands, test_case.format));
  }
  return line;
}

int OperandBits(const FormatCase& test_case) {
  return 4 * DigitsOf(InfoOf(test_case.operation).operands, test_case.format);
}

std::string FormatResultText(const FormatCase& test_case, std::uint64_t result) {
  const FormatValue kind = InfoOf(test_case.operation).result;
  return Hex(result, DigitsOf(kind, ResultFormat(test_case)));
}

std::string FormatValueText(const FormatCase& test_case, std::uint64_t result) {
  switch (InfoOf(test_case.operation).result) {
    case FormatValue::kBoolean:
      return result != 0 ? "true" : "false";
    case FormatValue::kInt32:
      // Cut to 32 bits first so that bit 31 becomes the sign: FFFFFFFF gives -1, not 4294967295.
      return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(result)));
    case FormatValue::kUint32:
    case FormatValue::kUint64:
      return std::to_string(result);
    case FormatValue::kInt64:
      return std::to_string(static_cast<std::int64_t>(result));
    case FormatValue::kFloat:
      break;
  }
  const FormatLayout f = LayoutOf(ResultFormat(test_case));
  // Infinities and NaNs must leave here, since the decimal search below works on finite values.
  if (IsNaNIn(f, result)) return IsNegativeIn(f, result) ? "-nan" : "nan";
  if (IsInfinityIn(f, result)) return IsNegativeIn(f, result) ? "-inf" : "inf";
  // Every value of these formats is a double; the shortest decimal is the first that reads
  // back, rounded to the format, as the same pattern.
  const FormatLayout binary64 = LayoutOf(Format::kF64);
  const std::uint64_t as_double = ConvertFormat(f, binary64, result, {}, {}).pattern;
  double value = 0;
  static_assert(sizeof value == sizeof as_double);
  __builtin_memcpy(&value, &as_double, sizeof value);
  char text[40];
  // A whole number below 2^53 as it stands: 448, not 4.5e+02.
  if (std::trunc(value) == value && std::fabs(value) < 0x1p53) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  // Seventeen significant digits identify any double, so the last pass is enough at the latest.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    const double read = std::strtod(text, nullptr);
    std::uint64_t read_bits = 0;
    __builtin_memcpy(&read_bits, &read, sizeof read);
    // Compares patterns in the result's own format, not doubles, which lets short decimals pass:
    // f16 3555 is 0.333251953125, "0.333" reads back as 3554, and "0.3333" gives 3555 and ends the
    // search.
    if (ConvertFormat(binary64, f, read_bits, {}, {}).pattern == result) break;
  }
  return text;
}

}  // namespace fpw
