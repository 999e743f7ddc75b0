/*
 * Turns one line of text from a unit into a LineMeaning: a result pattern with optional flags and
 * case number, a line to skip, or a garbled line. Parse and Ignore compile the expressions up
 * front; Read then tries them on a line and hands a match to ReadMatch, which decodes the named
 * groups. Parse returns a fresh matcher with no skip expression, so Ignore has to be called on
 * that result, not before it.
 */
#include "check/link/AnswerMatcher.h"

#include <algorithm>
#include <charconv>

#include "core/model/HexWord.h"

namespace fpw {
namespace {

// `expression` compiled, or nothing with `error` saying why.
std::optional<QRegularExpression> Compile(std::string_view expression, std::string& error) {
  QRegularExpression compiled(
      QString::fromUtf8(expression.data(), static_cast<qsizetype>(expression.size())));
  if (!compiled.isValid()) {
    error = compiled.errorString().toStdString() + " at offset " +
            std::to_string(compiled.patternErrorOffset());
    return std::nullopt;
  }
  compiled.optimize();
  return compiled;
}

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The 0x prefix goes before the length check, so 0x3F800000 leaves eight digits and fits a 32-bit
// word, while nine digits do not. A group z that took no part in the match arrives empty and gives
// nothing.
std::optional<std::uint32_t> ReadResultDigits(QStringView text) {
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    text = text.mid(2);
  }
  if (text.isEmpty() || text.size() > 8) return std::nullopt;
  const std::string digits = text.toLatin1().toStdString();
  return ParseHexWord(digits, digits.size());
}

// from_chars takes no leading space or sign and stops at the first non-digit, so the text is a
// number only when `end` reaches its end: 12 gives 12, 12a gives nothing. A value past 64 bits
// sets `error` and gives nothing too.
std::optional<std::uint64_t> ReadNumber(QStringView text) {
  const std::string digits = text.toLatin1().toStdString();
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<FlagWords> ParseFlagWords(std::string_view text, std::string& error) {
  FlagWords names;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    // Without a further comma the word runs to the end of the text. After a trailing comma `start`
    // equals the size, which substr allows, and the empty word then ends the loop as an error.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view word = text.substr(start, comma - start);
    const bool word_ok = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
      // Accented Latin-1 letters pass IsWordCharacter, so the second test keeps the words to
      // ASCII.
      return IsWordCharacter(QChar::fromLatin1(c)) && static_cast<unsigned char>(c) < 0x80;
    });
    // The count is tested before names[count] is written, so a sixth word ends the loop instead of
    // running past the array.
    if (!word_ok || count == names.size() ||
        std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count), word) !=
            names.begin() + static_cast<std::ptrdiff_t>(count)) {
      break;
    }
    names[count++] = std::string(word);
    if (comma == text.size()) {
      if (count == names.size()) return names;
      break;
    }
    start = comma + 1;
  }
  error =
      "not five distinct words for inexact, underflow, overflow, infinite and invalid, "
      "as NX,UF,OF,DZ,NV: '" +
      std::string(text) + "'";
  return std::nullopt;
}

std::optional<AnswerMatcher> AnswerMatcher::Parse(std::string_view expression,
                                                  std::optional<FlagWords> flag_names,
                                                  std::string& error) {
  AnswerMatcher matcher;
  std::optional<QRegularExpression> compiled = Compile(expression, error);
  if (!compiled) return std::nullopt;
  const QStringList groups = compiled->namedCaptureGroups();
  if (!groups.contains("z")) {
    error = "no group z for the result, as in (?<z>[0-9A-Fa-f]{8})";
    return std::nullopt;
  }
  matcher.gives_flags_ = groups.contains("flags");
  matcher.gives_number_ = groups.contains("n");
  if (flag_names && !matcher.gives_flags_) {
    error = "flag names given, but no group flags to read them from";
    return std::nullopt;
  }
  matcher.expression_ = std::move(compiled);
  matcher.flag_names_ = std::move(flag_names);
  return matcher;
}

std::string AnswerMatcher::Describe() const {
  if (!expression_) return "the default reading (one token of eight hex digits, or 0 or 1)";
  return "the answer expression " + expression_->pattern().toStdString();
}

bool AnswerMatcher::Ignore(std::string_view expression, std::string& error) {
  // A new expression replaces the previous one, and one that fails to compile leaves none.
  ignore_ = Compile(expression, error);
  return ignore_.has_value();
}

LineMeaning AnswerMatcher::Read(std::string_view line,
                                const std::function<bool(std::string_view)>& is_echo) const {
  if (ignore_ && ignore_->match(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())))
                     .hasMatch()) {
    return {};
  }
  if (!expression_) {
    if (IsBlankOrPrompt(line) || is_echo(line)) return {};
    return ReadHexToken(line);
  }
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  // The match comes before the echo test here: a unit that writes the case and its result on one
  // line would otherwise have its answer skipped as an echo.
  const QRegularExpressionMatch match = expression_->match(text);
  if (match.hasMatch()) return ReadMatch(match);
  if (IsBlankOrPrompt(line) || is_echo(line)) return {};
  LineMeaning garbled;
  garbled.kind = LineMeaning::Kind::kGarbled;
  return garbled;
}

LineMeaning AnswerMatcher::ReadMatch(const QRegularExpressionMatch& match) const {
  LineMeaning garbled;
  garbled.kind = LineMeaning::Kind::kGarbled;
  const std::optional<std::uint32_t> pattern = ReadResultDigits(match.capturedView(u"z"));
  if (!pattern) return garbled;
  LineMeaning meaning;
  meaning.kind = LineMeaning::Kind::kPattern;
  meaning.pattern = *pattern;
  // A group that took no part in the match gives nothing; one that did must be readable.
  if (gives_flags_ && match.capturedStart(u"flags") >= 0) {
    // An empty capture still took part: without flag names it is garbled, with them it reads as no
    // flags set.
    meaning.flags = ReadFlags(match.capturedView(u"flags"));
    if (!meaning.flags) return garbled;
  }
  if (gives_number_ && match.capturedStart(u"n") >= 0) {
    meaning.number = ReadNumber(match.capturedView(u"n"));
    if (!meaning.number) return garbled;
  }
  return meaning;
}

// With flag names, a word sets the bit of its place in the list: for NX,UF,OF,DZ,NV the text
// "nv|NX" sets bits 4 and 0, giving 0x11. Repeating a word changes nothing, and one unknown word
// makes the whole text unreadable. The underscore belongs to words, so NV_NX is a single unknown
// word.
std::optional<std::uint8_t> AnswerMatcher::ReadFlags(QStringView text) const {
  if (!flag_names_) {
    if (text.size() != 2) return std::nullopt;
    const auto value = ParseHexWord(text.toLatin1().toStdString(), 2);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
  }
  std::uint8_t flags = 0;
  for (qsizetype i = 0; i < text.size();) {
    if (!IsWordCharacter(text[i])) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    const QStringView word = text.mid(i, end - i);
    const auto name = std::find_if(flag_names_->begin(), flag_names_->end(), [&](const auto& n) {
      return word.compare(QLatin1StringView(n.data(), static_cast<qsizetype>(n.size())),
                          Qt::CaseInsensitive) == 0;
    });
    if (name == flag_names_->end()) return std::nullopt;
    flags |= static_cast<std::uint8_t>(1u << (name - flag_names_->begin()));
    i = end;
  }
  return flags;
}

bool HoldsIgnoringCase(std::string_view line, std::string_view sent) {
  // std::search finds an empty `sent` at the start of the line, so without this test it would
  // count as held by any line that has text.
  if (sent.empty() || line.size() < sent.size()) return false;
  return std::search(line.begin(), line.end(), sent.begin(), sent.end(),
                     [](char x, char y) { return Lower(x) == Lower(y); }) != line.end();
}

}  // namespace fpw
