#include "check/link/CaseLineFormat.h"

#include <charconv>

namespace fpw {
namespace {

constexpr std::string_view kOperators = "+-*/";

void AppendHexWord(std::uint32_t word, std::string& out) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  char text[8];
  for (int i = 7; i >= 0; --i, word >>= 4) text[i] = kDigits[word & 0xF];
  out.append(text, sizeof text);
}

// Splits "KEY=TEXT" at its first '=' after the key's first character.
bool SplitNaming(std::string_view info, std::string_view& key, std::string_view& text) {
  const std::size_t equals = info.find('=', 1);
  if (info.empty() || equals == std::string_view::npos) return false;
  key = info.substr(0, equals);
  text = info.substr(equals + 1);
  return true;
}

}  // namespace

bool UnitWords::AddOperatorName(std::string_view info, std::string& error) {
  std::string_view key;
  std::string_view text;
  if (!SplitNaming(info, key, text) || key.size() != 1 ||
      kOperators.find(key[0]) == std::string_view::npos) {
    error = "not OP=TEXT with OP one of + - * /: '" + std::string(info) + "'";
    return false;
  }
  operators_[kOperators.find(key[0])] = std::string(text);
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
  roundings_[static_cast<std::size_t>(*rounding)] = std::string(text);
  return true;
}

std::string_view UnitWords::OperatorName(char op) const {
  const std::size_t index = kOperators.find(op);
  return index == std::string_view::npos ? std::string_view() : operators_[index];
}

const std::optional<std::string>& UnitWords::RoundingName(Rounding rounding) const {
  return roundings_[static_cast<std::size_t>(rounding)];
}

CaseLineFormat::CaseLineFormat(std::vector<Piece> pieces, UnitWords words)
    : pieces_(std::move(pieces)), words_(std::move(words)) {
  for (const Piece& piece : pieces_)
    uses_rounding_ = uses_rounding_ || piece.field == Field::kRounding;
}

CaseLineFormat CaseLineFormat::Default() {
  return CaseLineFormat({{Field::kA, ""}, {Field::kOp, ""}, {Field::kB, ""}}, UnitWords());
}

std::optional<CaseLineFormat> CaseLineFormat::Parse(std::string_view format, UnitWords words,
                                                    std::span<const Rounding> roundings,
                                                    std::string& error) {
  std::vector<Piece> pieces;
  const auto add_text = [&pieces](std::string_view text) {
    if (pieces.empty() || pieces.back().field != Field::kText) pieces.push_back({Field::kText, ""});
    pieces.back().text.append(text);
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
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
      error = "{c}: the operators + - * / take no third operand";
      return std::nullopt;
    } else {
      error = "unknown field {" + std::string(name) + "}";
      return std::nullopt;
    }
  }
  CaseLineFormat line_format(std::move(pieces), std::move(words));
  if (line_format.uses_rounding_) {
    for (Rounding rounding : roundings) {
      if (!line_format.words_.RoundingName(rounding)) {
        error = "{rm}: no --rm-name for " + std::string(fpw::RoundingName(rounding));
        return std::nullopt;
      }
    }
  }
  return line_format;
}

void CaseLineFormat::Append(const TestCase& test_case, Rounding rounding, std::uint64_t number,
                            std::string& out) const {
  for (const Piece& piece : pieces_) {
    switch (piece.field) {
      case Field::kText:
        out += piece.text;
        break;
      case Field::kA:
        AppendHexWord(test_case.a, out);
        break;
      case Field::kB:
        AppendHexWord(test_case.b, out);
        break;
      case Field::kOp:
        out += words_.OperatorName(test_case.op);
        break;
      case Field::kRounding:
        if (const auto& name = words_.RoundingName(rounding)) out += *name;
        break;
      case Field::kNumber: {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        out.append(digits, result.ptr);
        break;
      }
    }
  }
}

std::string CaseLineFormat::Line(const TestCase& test_case, Rounding rounding,
                                 std::uint64_t number) const {
  std::string line;
  Append(test_case, rounding, number, line);
  return line;
}

}  // namespace fpw
