/*
 * Builds the text line sent to a unit for each case. UnitWords holds the spellings of operations
 * and rounding modes, and CaseLineFormat::Parse breaks a format string into a list of pieces,
 * checking it against what the run will send. Append walks that list for every case, so the format
 * is not scanned again. The spellings must be added before the words are handed to Default or
 * Parse, because the format keeps its own set.
 */
#include "check/link/CaseLineFormat.h"

#include <algorithm>
#include <charconv>

namespace fpw {
namespace {

// Digits are filled from the right, lowest four bits first, and the width is fixed: 1 becomes
// "00000001". The buffer has no terminating zero, so its size is passed to append.
void AppendHexWord(std::uint32_t word, std::string& out) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  char text[8];
  for (int i = 7; i >= 0; --i, word >>= 4) text[i] = kDigits[word & 0xF];
  out.append(text, sizeof text);
}

// Splits "KEY=TEXT" at its first '=' after the key's first character.
bool SplitNaming(std::string_view info, std::string_view& key, std::string_view& text) {
  // Starting at index 1 lets the key itself be '=': "==EQ" splits into "=" and "EQ". An empty text
  // after the '=' is accepted.
  const std::size_t equals = info.find('=', 1);
  if (info.empty() || equals == std::string_view::npos) return false;
  key = info.substr(0, equals);
  text = info.substr(equals + 1);
  return true;
}

}  // namespace

// Entries are placed by the operation's enum value, not by its position in kOperations, because
// OperatorName and AddOperatorName index by that value. Each enum value must therefore be below
// kOperations.size().
std::array<std::string, kOperations.size()> UnitWords::Labels() {
  std::array<std::string, kOperations.size()> labels;
  for (const OperationInfo& info : kOperations) {
    labels[static_cast<std::size_t>(info.operation)] = std::string(OperationLabel(info.operation));
  }
  return labels;
}

bool UnitWords::AddOperatorName(std::string_view info, std::string& error) {
  std::string_view key;
  std::string_view text;
  const std::optional<Operation> operation =
      SplitNaming(info, key, text) ? ParseOperation(key) : std::nullopt;
  if (!operation) {
    error = "not OP=TEXT with OP an operation's name or symbol: '" + std::string(info) + "'";
    return false;
  }
  // Naming the same operation again replaces the earlier spelling.
  operations_[static_cast<std::size_t>(*operation)] = std::string(text);
  return true;
}

bool UnitWords::AddRoundingName(std::string_view info, std::string& error) {
  std::string_view key;
  std::string_view text;
  const std::optional<Rounding> rounding =
      SplitNaming(info, key, text) ? ParseRounding(key) : std::nullopt;
  if (!rounding) {
    error = "not MODE=TEXT with MODE a rounding mode: '" + std::string(info) + "'";
    return false;
  }
  // "minMag=" stores an empty string, which still counts as a spelling, so Parse accepts {rm} for
  // that mode and the field writes nothing.
  roundings_[static_cast<std::size_t>(*rounding)] = std::string(text);
  return true;
}

std::string_view UnitWords::OperatorName(Operation operation) const {
  return operations_[static_cast<std::size_t>(operation)];
}

const std::optional<std::string>& UnitWords::RoundingName(Rounding rounding) const {
  return roundings_[static_cast<std::size_t>(rounding)];
}

CaseLineFormat::CaseLineFormat(std::vector<Piece> pieces, std::vector<Piece> named_pieces,
                               UnitWords words)
    : pieces_(std::move(pieces)), named_pieces_(std::move(named_pieces)), words_(std::move(words)) {
  // Only pieces_ is searched for the field; the separate list that Default supplies contains no
  // rounding field.
  for (const Piece& piece : pieces_)
    uses_rounding_ = uses_rounding_ || piece.field == Field::kRounding;
}

// Two layouts are needed because an operation without a symbol cannot stand between its operands.
// With the default words, an addition uses the first list and a square root the second.
CaseLineFormat CaseLineFormat::Default(UnitWords words) {
  return CaseLineFormat({{Field::kA, ""}, {Field::kOp, ""}, {Field::kB, ""}},
                        {{Field::kOp, ""}, {Field::kText, " "}, {Field::kOperands, ""}},
                        std::move(words));
}

std::optional<CaseLineFormat> CaseLineFormat::Parse(std::string_view format, UnitWords words,
                                                    std::span<const Rounding> roundings,
                                                    std::span<const Operation> operations,
                                                    std::string& error) {
  std::vector<Piece> pieces;
  // Adjacent text is merged into one piece, so a run of plain characters costs Append a single
  // step.
  const auto add_text = [&pieces](std::string_view text) {
    if (pieces.empty() || pieces.back().field != Field::kText) pieces.push_back({Field::kText, ""});
    pieces.back().text.append(text);
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A doubled brace is tested before a lone one, or "{{" would open a field. The i++ here and
    // the loop's own step pass over both characters: "{{a}}" becomes the text "{a}", while "{{{a}"
    // is a brace followed by operand a.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      add_text(format.substr(i++, 1));
      continue;
    }
    if (c == '}') {
      error = "a } without its { (write }} for a brace)";
      return std::nullopt;
    }
    if (c != '{') {
      add_text(format.substr(i, 1));
      continue;
    }
    const std::size_t end = format.find('}', i);
    if (end == std::string_view::npos) {
      error = "a { without its } (write {{ for a brace)";
      return std::nullopt;
    }
    // For "{op}" at index 0, end is 3 and the name is the two characters from index 1. Setting i
    // to end lets the loop continue after the closing brace.
    const std::string_view name = format.substr(i + 1, end - i - 1);
    i = end;
    if (name == "a") {
      pieces.push_back({Field::kA, ""});
    } else if (name == "b") {
      pieces.push_back({Field::kB, ""});
    } else if (name == "op") {
      pieces.push_back({Field::kOp, ""});
    } else if (name == "rm") {
      pieces.push_back({Field::kRounding, ""});
    } else if (name == "n") {
      pieces.push_back({Field::kNumber, ""});
    } else if (name == "c") {
      // One operation with three operands is enough to allow {c}. In a mixed run, Append writes
      // the case's third word for the other operations too.
      const bool any_third = std::any_of(operations.begin(), operations.end(), [](Operation op) {
        return InfoOf(op).operand_count == 3;
      });
      if (!any_third) {
        error = "{c}: no operation of the run takes a third operand";
        return std::nullopt;
      }
      pieces.push_back({Field::kC, ""});
    } else if (name == "operands") {
      pieces.push_back({Field::kOperands, ""});
    } else {
      error = "unknown field {" + std::string(name) + "}";
      return std::nullopt;
    }
  }
  // The format is built before the rounding check because the constructor works out
  // uses_rounding_. The empty second list makes the user's format apply to every operation, with
  // or without a symbol.
  CaseLineFormat line_format(std::move(pieces), {}, std::move(words));
  if (line_format.uses_rounding_) {
    // Checking each mode of the run here means a missing name is reported before any line is sent,
    // since Append has no way to report one.
    for (Rounding rounding : roundings) {
      if (!line_format.words_.RoundingName(rounding)) {
        error = "{rm}: no --rm-name for " + std::string(fpw::RoundingName(rounding));
        return std::nullopt;
      }
    }
  }
  return line_format;
}

void CaseLineFormat::Append(const OperationCase& test_case, Rounding rounding, std::uint64_t number,
                            std::string& out) const {
  const OperationInfo& info = InfoOf(test_case.operation);
  const auto& [a, b, c] = test_case.operands;
  // The second list is used only if it has pieces, so a parsed format falls through to pieces_
  // even for an operation without a symbol.
  const bool named = info.symbol == '\0' && !named_pieces_.empty();
  for (const Piece& piece : named ? named_pieces_ : pieces_) {
    switch (piece.field) {
      case Field::kText:
        out += piece.text;
        break;
      case Field::kA:
        AppendHexWord(a, out);
        break;
      case Field::kB:
        AppendHexWord(b, out);
        break;
      case Field::kC:
        AppendHexWord(c, out);
        break;
      case Field::kOperands:
        // The count comes from the operation, so unused operands are left out, and the space goes
        // before every operand but the first.
        for (int i = 0; i < info.operand_count; ++i) {
          if (i > 0) out += ' ';
          AppendHexWord(test_case.operands[static_cast<std::size_t>(i)], out);
        }
        break;
      case Field::kOp:
        out += words_.OperatorName(test_case.operation);
        break;
      case Field::kRounding:
        // A mode without a name adds nothing to the line; Parse rules this out for the modes it
        // was given.
        if (const auto& name = words_.RoundingName(rounding)) out += *name;
        break;
      case Field::kNumber: {
        // The largest 64-bit number has 20 digits, so 24 characters always suffice and the result
        // needs no error check.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        out.append(digits, result.ptr);
        break;
      }
    }
  }
}

std::string CaseLineFormat::Line(const OperationCase& test_case, Rounding rounding,
                                 std::uint64_t number) const {
  std::string line;
  Append(test_case, rounding, number, line);
  return line;
}

}  // namespace fpw
