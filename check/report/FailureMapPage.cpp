/*
 * Builds the failure map as one HTML string, each Append function adding its part to the end of
 * the same `html`. FailureMapPage ranks the statements once and hands the same list to the part
 * that explains them and to the part that lists their cases, so the numbers of the two agree.
 * Verdict counts come from the run tally, heat maps and ulp bins from the map tally, and the
 * listed cases mostly from the explanation. Nothing is kept between calls. Text that may hold
 * markup characters goes through Escape before it is joined to the page, since the helpers that
 * write tags and attributes take their values as they are.
 */
#include "check/report/FailureMapPage.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "check/report/CsvReport.h"
#include "core/explain/CaseFeatures.h"
#include "core/model/ExceptionFlags.h"
#include "core/model/HexWord.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"
#include "text/NameList.h"
#include "text/PrintableText.h"

namespace fpw {
namespace {

// The statements the page shows, and the failing cases it lists under each.
constexpr std::size_t kMapStatements = 6;
constexpr std::size_t kListedPerStatement = 5;

// The names of the flags that are set, or "no flags".
std::string FlagWords(std::uint8_t flags) { return flags == 0 ? "no flags" : FlagNames(flags); }

// The geometry of the figures, in SVG pixels.
constexpr int kCellSize = 38;
constexpr int kHeatLeft = 56;  // room for B's field labels and axis title
constexpr int kHeatTop = 12;
constexpr int kHeatBottom = 48;  // room for A's field labels and axis title
// With up to 36 bins the full step fits in kBarsWidthLimit (36 * 36 = 1296); from 37 bins on
// AppendHistogram uses a narrower one.
constexpr int kBarStep = 36;     // bar and gap, narrowed when many bins must fit
constexpr int kBarsWidthLimit = 1300;
constexpr int kBarsHeight = 160;
// The highest bar ends at y = 24 and its count is written 4 pixels above that, at y = 20, so a
// smaller value would cut the number off.
constexpr int kBarsTop = 24;     // room for the count over the highest bar
constexpr int kBarsBottom = 70;  // room for the turned bin labels

// The class names here are the ones the functions below write: Bits gives its groups the classes
// s, e and f and marks differing bits with mark elements, and AppendFailureTable makes each case a
// tbody of class case, whose top border parts it from the case before.
constexpr std::string_view kStyle = R"(
body { font-family: "DejaVu Sans", sans-serif; margin: 24px; color: #222; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 32px; }
h3 { font-size: 15px; margin-top: 20px; } li.statement { margin-bottom: 8px; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 2px 8px; text-align: right; }
th { background: #eee; }
figure { display: inline-block; margin: 0 24px 24px 0; }
figcaption { font-weight: bold; margin-bottom: 4px; }
svg text { font-family: "DejaVu Sans", sans-serif; }
.bits { font-family: "DejaVu Sans Mono", monospace; text-align: left; white-space: nowrap; }
.bits .s { color: #b2182b; } .bits .e { color: #2166ac; } .bits .f { color: #1b7837; }
.bits mark { background: #fdd835; color: #000; font-weight: bold; }
.legend span { display: inline-block; width: 14px; height: 14px; vertical-align: middle;
  border: 1px solid #999; margin: 0 4px 0 12px; }
tbody.case td { border-top: 2px solid #888; }
)";

// Works one character at a time on the input, so the ampersand of an entity it has just written is
// not escaped again. A single quote passes unchanged, so the result fits element text and
// double-quoted attributes, which is how Attribute quotes, but not single-quoted ones.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// With these two overloads an argument of some other integer type can be ambiguous, and which
// types those are differs by platform. This is why callers cast a std::size_t to std::uint64_t
// before the call.
std::string Text(std::uint64_t number) { return std::to_string(number); }
std::string Text(int number) { return std::to_string(number); }

// The leading space lets calls be chained right after a tag name or another attribute. The value
// is written as it is, so a caller with text that may hold quotes or markup passes it through
// Escape first; numbers and colours need no escaping.
std::string Attribute(std::string_view name, const std::string& value) {
  return " " + std::string(name) + "=\"" + value + "\"";
}

// White for a bin without cases, green for a clean one, and from light orange to dark
// red as the share of failures grows.
std::string CellColour(const HeatCell& cell) {
  // This test must come first: a bin without cases has no failures either and would turn green,
  // and the division below needs a count above zero.
  if (cell.cases == 0) return "#ffffff";
  if (cell.failures == 0) return "#c7e9c0";
  const double share = static_cast<double>(cell.failures) / static_cast<double>(cell.cases);
  // Moves each channel from its light to its dark value by the share, rounded by adding 0.5. For 5
  // failures of 10, red is 253 - 44 + 0.5, cut to 209, green 112 and blue 92, which gives #d1705c.
  // The ends are #fdd0a2 and #a50f15, the colours the legend in FailureMapPage shows, so the two
  // must change together.
  const auto mix = [share](int light, int dark) {
    return static_cast<int>(light + (dark - light) * share + 0.5);
  };
  // Holds exactly the hash sign, six hex digits and the terminating zero; each channel stays
  // within 0 to 255, so two digits are enough for it.
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02x%02x%02x", mix(253, 165), mix(208, 15), mix(162, 21));
  return colour;
}

// A bin of a single field is named by one number and a wider one as first-last. The text is used
// both in the tooltip and in the data-a and data-b attributes of a cell.
std::string FieldRange(int bin) {
  const int first = FirstFieldOfBin(bin);
  const int last = LastFieldOfBin(bin);
  return first == last ? Text(first) : Text(first) + "-" + Text(last);
}

// The columns follow kVerdictTable, and AppendCountsRow writes by_verdict in index order below
// them, so a count stands under its own name only while both keep the same order.
void AppendVerdictHeader(std::string& html) {
  html += "<tr><th>operator</th><th>cases</th>";
  for (const VerdictRow& verdict : kVerdictTable) {
    html += "<th>" + std::string(verdict.name) + "</th>";
  }
  html += "</tr>\n";
}

// How the summary and the maps name an operation's cases: "A + B", "sqrt".
std::string CasesName(Operation operation) {
  // A zero symbol marks an operation known by name alone; testing it here keeps a zero byte out of
  // the page.
  const char symbol = InfoOf(operation).symbol;
  if (symbol != '\0') return std::string("A ") + symbol + " B";
  return std::string(InfoOf(operation).name);
}

void AppendCountsRow(std::string& html, std::string_view label, const VerdictCounts& counts) {
  html += "<tr><th>" + Escape(label) + "</th><td>" + Text(counts.cases) + "</td>";
  for (const std::uint64_t count : counts.by_verdict) html += "<td>" + Text(count) + "</td>";
  html += "</tr>\n";
}

// The verdicts that count as failures, from the verdict table: "fail, flags, unstable,
// no-answer or garbled".
std::string FailingVerdictNames() {
  std::vector<std::string_view> names;
  for (const VerdictRow& row : kVerdictTable) {
    if (row.failure) names.push_back(row.name);
  }
  return ListedNames(names);
}

void AppendSummary(std::string& html, const std::vector<std::string>& run_lines,
                   const RunTally& counts) {
  const VerdictCounts& all = counts.total();
  html += "<section id=\"summary\">\n<h2>Summary</h2>\n<ul>\n";
  for (const std::string& line : run_lines) html += "<li>" + Escape(line) + "</li>\n";
  // The totals are written twice, as bare numbers in the data attributes and inside the sentence,
  // so a reader of the page's markup need not take the sentence apart.
  html += "</ul>\n<p id=\"totals\"" + Attribute("data-cases", Text(all.cases)) +
          Attribute("data-failures", Text(all.failures)) + ">" + Text(all.cases) + " cases, " +
          Text(all.failures) + " failed (" + FailingVerdictNames() + ").</p>\n";
  html += "<table id=\"counts\">\n";
  AppendVerdictHeader(html);
  for (const OperatorCounts& op : counts.ByOperator()) {
    AppendCountsRow(html, CasesName(op.op), op.counts);
  }
  AppendCountsRow(html, "all", all);
  html += "</table>\n</section>\n";
}

// How an operation's cases are placed in its map: the values of its two axes, or of one.
struct MapAxes {
  std::string first;   // across
  std::string second;  // up; empty for a row of one value
};

// Returns nothing when the operands are not binary32, which AppendHeatMap takes as the sign to
// write a line of text in place of a grid. An empty second axis asks for a single row.
std::optional<MapAxes> AxesOf(Operation operation) {
  const OperationInfo& info = InfoOf(operation);
  if (info.operands != ValueKind::kBinary32) return std::nullopt;
  // Tested before the operand count, because three operands have to be folded onto two axes: the
  // product A*B goes across and C goes up.
  if (operation == Operation::kFma) return MapAxes{"A*B", "C"};
  if (info.operand_count == 2) return MapAxes{"A", "B"};
  return MapAxes{"A", ""};
}

void AppendHeatCell(std::string& html, const MapAxes& axes, int rows, int a_bin, int b_bin,
                    const HeatCell& cell) {
  const int x = kHeatLeft + a_bin * kCellSize;
  // SVG counts y downward, so the row is turned over to put low fields at the bottom. With
  // kFieldBins rows, bin 0 lands in the last row and the highest bin at kHeatTop; with one row,
  // the only bin 0 lands at kHeatTop.
  const int y = kHeatTop + (rows - 1 - b_bin) * kCellSize;
  std::string where = axes.first + " fields " + FieldRange(a_bin);
  if (!axes.second.empty()) where += ", " + axes.second + " fields " + FieldRange(b_bin);
  html += "<g class=\"cell\"" + Attribute("data-a", FieldRange(a_bin)) +
          (axes.second.empty() ? std::string() : Attribute("data-b", FieldRange(b_bin))) +
          Attribute("data-cases", Text(cell.cases)) +
          Attribute("data-failures", Text(cell.failures)) + ">";
  html += "<title>" + Escape(where) + ": " +
          (cell.cases == 0 ? std::string("no cases")
                           : Text(cell.failures) + " of " + Text(cell.cases) + " failed") +
          "</title>";
  html += "<rect" + Attribute("x", Text(x)) + Attribute("y", Text(y)) +
          Attribute("width", Text(kCellSize)) + Attribute("height", Text(kCellSize)) +
          Attribute("fill", CellColour(cell)) +
          (cell.cases == 0 ? " stroke=\"#ddd\" stroke-dasharray=\"2 2\"" : " stroke=\"#fff\"") +
          "/>";
  // A bin without cases gets no numbers, only its white square with a dashed edge, so it can't be
  // mistaken for one that ran and had 0 failures.
  if (cell.cases > 0) {
    // Above half, the fill is dark enough to need white text. Exactly half, such as 5 of 10, keeps
    // the dark text; 6 of 10 turns white. The doubling avoids a fraction.
    const bool dark = cell.failures * 2 > cell.cases;
    const std::string fill = dark ? "#fff" : "#222";
    html += "<text" + Attribute("x", Text(x + kCellSize / 2)) + Attribute("y", Text(y + 16)) +
            " text-anchor=\"middle\" font-size=\"11\" font-weight=\"bold\"" +
            Attribute("fill", fill) + ">" + Text(cell.failures) + "</text>";
    html += "<text" + Attribute("x", Text(x + kCellSize / 2)) + Attribute("y", Text(y + 30)) +
            " text-anchor=\"middle\" font-size=\"9\"" + Attribute("fill", fill) + ">" +
            Text(cell.cases) + "</text>";
  }
  html += "</g>\n";
}

// The map of one operation: a grid of two values' exponent fields, or a row of one; for an
// integer operand, which has no exponent field, a line that says so.
void AppendHeatMap(std::string& html, Operation operation, const HeatMap& map) {
  const std::string label(OperationLabel(operation));
  const std::optional<MapAxes> axes = AxesOf(operation);
  if (!axes) {
    html += "<p class=\"no-map\"" + Attribute("data-op", Escape(label)) + ">" + Escape(label) +
            ": the operand is an integer, which has no exponent field; its cases are counted "
            "in the summary.</p>\n";
    return;
  }
  // A map of one value draws only the row of second index 0, so that is the only part of `map`
  // read for it below.
  const int rows = axes->second.empty() ? 1 : kFieldBins;
  const int grid = kFieldBins * kCellSize;
  const int width = kHeatLeft + grid + 8;
  const int height = kHeatTop + rows * kCellSize + kHeatBottom;
  html += "<figure class=\"heat-map\"" + Attribute("data-op", Escape(label)) + ">\n<figcaption>" +
          Escape(CasesName(operation)) +
          ": failures (top) of cases (below) by exponent field</figcaption>\n";
  html += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attribute("width", Text(width)) +
          Attribute("height", Text(height)) + ">\n";
  for (int a_bin = 0; a_bin < kFieldBins; ++a_bin) {
    for (int b_bin = 0; b_bin < rows; ++b_bin) {
      AppendHeatCell(html, *axes, rows, a_bin, b_bin,
                     map[static_cast<std::size_t>(a_bin)][static_cast<std::size_t>(b_bin)]);
    }
  }
  // Each column is labelled with the first field of its bin only, as a whole range would not fit a
  // cell; the full range is in the cell's tooltip.
  for (int bin = 0; bin < kFieldBins; ++bin) {
    const std::string field = Text(FirstFieldOfBin(bin));
    html += "<text" + Attribute("x", Text(kHeatLeft + bin * kCellSize + kCellSize / 2)) +
            Attribute("y", Text(kHeatTop + rows * kCellSize + 14)) +
            " text-anchor=\"middle\" font-size=\"10\">" + field + "</text>";
    // With a single row there is no second axis, so the labels on the left are left out, as is the
    // turned title further down.
    if (rows == 1) continue;
    html +=
        "<text" + Attribute("x", Text(kHeatLeft - 4)) +
        Attribute("y", Text(kHeatTop + (kFieldBins - 1 - bin) * kCellSize + kCellSize / 2 + 4)) +
        " text-anchor=\"end\" font-size=\"10\">" + field + "</text>";
  }
  const std::string product_note =
      operation == Operation::kFma ? ", the sum of the exponents of A and B" : "";
  html += "<text" + Attribute("x", Text(kHeatLeft + grid / 2)) +
          Attribute("y", Text(kHeatTop + rows * kCellSize + 36)) +
          " text-anchor=\"middle\" font-size=\"12\">exponent field of " +
          Escape(axes->first + product_note) + " (0 and 255 alone, between them bins of " +
          Text(kFieldsPerBin) + ")</text>";
  if (rows > 1) {
    html += "<text transform=\"translate(14 " + Text(kHeatTop + grid / 2) +
            ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">exponent field of " +
            Escape(axes->second) + "</text>\n";
  }
  html += "</svg>\n</figure>\n";
}

std::string BinLabel(const UlpBin& bin) {
  const std::string side = bin.toward_zero ? "toward " : "away ";
  if (bin.magnitude == 0) return side + "1";
  if (bin.magnitude < 10) {
    return side + Text(1 << bin.magnitude) + ".." + Text((2 << bin.magnitude) - 1);
  }
  return side + "2^" + Text(bin.magnitude) + "..";
}

// The failures a histogram of distances cannot place: answers of the wrong sign, and right
// patterns with the wrong flags.
void AppendUnplotted(std::string& html, const MapTally& tally) {
  html += "<table id=\"unplotted\">\n<tr><th>wrong-signed zeros</th><td>" +
          Text(tally.wrong_signed_zeros()) +
          "</td></tr>\n<tr><th>other answers of the wrong "
          "sign</th><td>" +
          Text(tally.wrong_signs()) +
          "</td></tr>\n<tr><th>right patterns with the wrong flags</th><td>" +
          Text(tally.wrong_flags()) + "</td></tr>\n</table>\n";
}

void AppendHistogram(std::string& html, const MapTally& tally) {
  const std::vector<UlpBin> bins = tally.UlpHistogram();
  html += "<section id=\"ulps\">\n<h2>Ulp distances of the answers that were not exact</h2>\n";
  // Written before the test for empty bins, so that wrong signs and wrong flags are still reported
  // when there is no bar to draw.
  AppendUnplotted(html, tally);
  if (bins.empty()) {
    html += "<p>No answer of the expected sign was another pattern.</p>\n</section>\n";
    return;
  }
  // Starts at 1, so the division that scales the bars never has a zero divisor.
  std::uint64_t highest = 1;
  for (const UlpBin& bin : bins) highest = std::max(highest, bin.count);
  const int count = static_cast<int>(bins.size());
  // The early return above guarantees at least one bin, so the division is defined. For 20 bins
  // 1300 / 20 is 65 and the step stays at 36, with bars 30 wide; for 50 bins the step is 26 and
  // the bars are 21 wide.
  const int step = std::min(kBarStep, kBarsWidthLimit / count);
  const int bar_width = step * 5 / 6;
  const int width = 16 + count * step;
  const int base = kBarsTop + kBarsHeight;
  html += "<svg id=\"ulp-histogram\" xmlns=\"http://www.w3.org/2000/svg\"" +
          Attribute("width", Text(width)) + Attribute("height", Text(base + kBarsBottom)) + ">\n";
  for (int i = 0; i < count; ++i) {
    const UlpBin& bin = bins[static_cast<std::size_t>(i)];
    // Scaled so that the largest bin fills kBarsHeight, and rounded. A bin of 1 beside one of 1000
    // comes to 0.66 and is cut to height 0, so it has no visible bar; its count and label are
    // written all the same.
    const int height = static_cast<int>(
        static_cast<double>(bin.count) * kBarsHeight / static_cast<double>(highest) + 0.5);
    const int x = 8 + i * step;
    const std::string label = BinLabel(bin);
    html += "<g class=\"bar\"" + Attribute("data-bin", label) +
            Attribute("data-count", Text(bin.count)) + "><title>" + label +
            " ulps: " + Text(bin.count) + " answers</title>";
    html += "<rect" + Attribute("x", Text(x)) + Attribute("y", Text(base - height)) +
            Attribute("width", Text(bar_width)) + Attribute("height", Text(height)) +
            Attribute("fill", bin.toward_zero ? "#4393c3" : "#d6604d") + "/>";
    html += "<text" + Attribute("x", Text(x + bar_width / 2)) +
            Attribute("y", Text(base - height - 4)) + " text-anchor=\"middle\" font-size=\"10\">" +
            Text(bin.count) + "</text>";
    html += "<text transform=\"translate(" + Text(x + bar_width / 2 + 4) + " " + Text(base + 8) +
            ") rotate(-60)\" text-anchor=\"end\" font-size=\"10\">" + label + "</text></g>\n";
  }
  html += "<line x1=\"4\"" + Attribute("y1", Text(base)) + Attribute("x2", Text(width - 4)) +
          Attribute("y2", Text(base)) + " stroke=\"#444\"/>\n</svg>\n";
  html +=
      "<p>How far each answer of the expected sign lies from the expected pattern, in units "
      "in the last place: toward zero on the left, away from zero on the right; bins grow by "
      "powers of two.</p>\n</section>\n";
}

// The pattern as sign, exponent and fraction bits; the bits that differ from `other` marked.
std::string Bits(std::uint32_t pattern, std::optional<std::uint32_t> other) {
  constexpr struct {
    const char* name;
    int first;
    int last;
  } kGroups[] = {{"s", 31, 31}, {"e", 30, 23}, {"f", 22, 0}};
  std::string html = "<span class=\"bits\">";
  for (const auto& group : kGroups) {
    html += "<span class=\"" + std::string(group.name) + "\">";
    for (int bit = group.first; bit >= group.last; --bit) {
      const char digit = (pattern >> bit & 1) ? '1' : '0';
      const bool differs = other && ((pattern ^ *other) >> bit & 1);
      html += differs ? std::string("<mark>") + digit + "</mark>" : std::string(1, digit);
    }
    html += "</span> ";
  }
  return html + "</span>";
}

// Adds the last three cells of a row and closes it; the caller must have opened the row, and any
// cells that come before. `label` and `missing` are put in as they are, so the caller escapes
// them.
void AppendPatternRow(std::string& html, std::string_view label,
                      std::optional<std::uint32_t> pattern, std::optional<std::uint32_t> other,
                      const std::string& missing) {
  html += "<td>" + std::string(label) + "</td>";
  if (pattern) {
    html += "<td class=\"bits\">" + FormatHexWord(*pattern) + "</td><td class=\"bits\">" +
            Bits(*pattern, other) + "</td>";
  } else {
    html += "<td></td><td class=\"bits\">" + missing + "</td>";
  }
  html += "</tr>\n";
}

void AppendFailureTable(std::string& html, const std::vector<CaseResult>& failures) {
  html +=
      "<table>\n<tr><th>case</th><th>verdict</th><th></th><th>hex</th>"
      "<th class=\"bits\">sign, exponent, fraction</th></tr>\n";
  for (const CaseResult& result : failures) {
    const OperationCase& c = result.test_case;
    const OperationInfo& info = InfoOf(c.operation);
    const std::string cell = UlpsCell(result);
    // An empty cell means the row has no distance, and then nothing follows the verdict's name.
    // The word "sign" is compared with the text UlpsCell gives a zero of the wrong sign, so it
    // must change there and here together.
    std::string detail = cell.empty()     ? ""
                         : cell == "sign" ? ", wrong sign"
                                          : ", " + cell + " ulps";
    // For a flags verdict the two sets of flags tell what went wrong, so they replace the
    // distance. Both must be present; otherwise the text made above stays.
    if (result.verdict == Verdict::kFlags && result.expected_flags && result.got_flags) {
      detail = ": expected " + FlagWords(*result.expected_flags) + ", got " +
               FlagWords(*result.got_flags);
    }
    // The case number and verdict cells span one row per operand plus the rows for expected and
    // got: 4 for A + B, 3 for an operation of one operand. A row added to or taken from a case
    // below must be counted here too.
    const std::string rows = Text(static_cast<std::uint64_t>(info.operand_count + 2));
    html += "<tbody class=\"case\"><tr><td rowspan=\"" + rows + "\">" + Text(result.number) +
            "</td><td rowspan=\"" + rows + "\">" + std::string(VerdictName(result.verdict)) +
            Escape(detail) + "</td>";
    // + - * / read "A", "+ B"; the others name the operation before A.
    AppendPatternRow(html, info.symbol != '\0' ? "A" : Escape(std::string(info.name)) + " A",
                     c.operands[0], std::nullopt, "");
    // The first operand shares the row that the spanning cells opened, so the loop starts at 1 and
    // opens a row for each further operand, named B, then C.
    for (int i = 1; i < info.operand_count; ++i) {
      html += "<tr>";
      const std::string name(1, static_cast<char>('A' + i));
      AppendPatternRow(html, info.symbol != '\0' ? std::string(1, info.symbol) + " " + name : name,
                       c.operands[static_cast<std::size_t>(i)], std::nullopt, "");
    }
    html += "<tr>";
    AppendPatternRow(html, "expected", result.expected, std::nullopt, "none (unchecked)");
    html += "<tr>";
    // Passing the expected pattern marks the bits that differ. An answer without a pattern is
    // quoted instead: EscapeBytes makes its bytes printable first, then Escape guards the markup.
    AppendPatternRow(html, "got", result.got, result.expected,
                     "answer: \"" + Escape(EscapeBytes(result.answer)) + "\"");
    html += "</tbody>\n";
  }
  html += "</table>\n";
}

// The failures no statement describes: wrong answers of their own, and the cases without
// an answer or with a garbled one, first come first.
std::vector<CaseResult> OtherFailures(const MapTally& tally, const RunExplanation& explanation,
                                      const std::vector<FailureStatement>& statements) {
  // Two lists are joined, each with its own limit, so that a run with many wrong answers does not
  // crowd out the cases that gave none.
  std::vector<CaseResult> others = explanation.FailuresOfNone(statements, kListedPerStatement);
  std::size_t listed = 0;
  for (const CaseResult& result : tally.first_failures()) {
    // Wrong answers are skipped because the explanation has already supplied the ones to list;
    // taking them here as well could show a case twice.
    if (IsWrongAnswer(result.verdict) || listed == kListedPerStatement) continue;
    others.push_back(result);
    ++listed;
  }
  // The two lists were put one after the other, so they are sorted by case number to read in the
  // order of the run.
  std::sort(others.begin(), others.end(),
            [](const CaseResult& x, const CaseResult& y) { return x.number < y.number; });
  return others;
}

void AppendFailures(std::string& html, const RunTally& counts, const MapTally& tally,
                    const RunExplanation& explanation,
                    const std::vector<FailureStatement>& statements) {
  html += "<section id=\"failures\">\n<h2>Failing cases by statement</h2>\n";
  // Asks the run tally, which counts failures of all kinds, while AppendStatements asks the
  // explanation, which is about wrong patterns. A run whose only failures are missing answers
  // therefore has no statement but still lists cases here.
  if (counts.failures() == 0) {
    html += "<p>No case failed.</p>\n</section>\n";
    return;
  }
  for (std::size_t i = 0; i < statements.size(); ++i) {
    // Numbered from 1 to match the ordered list that AppendStatements makes from the same vector
    // in the same order.
    html += "<h3 class=\"statement-cases\">" + Text(static_cast<std::uint64_t>(i + 1)) + ". " +
            Escape(statements[i].text) + "</h3>\n";
    AppendFailureTable(html, explanation.FailuresOf(statements[i], kListedPerStatement));
  }
  const std::vector<CaseResult> others = OtherFailures(tally, explanation, statements);
  if (!others.empty()) {
    html += "<h3 class=\"statement-cases\">Failures no statement describes</h3>\n";
    AppendFailureTable(html, others);
  }
  html += "</section>\n";
}

void AppendStatements(std::string& html, const RunExplanation& explanation,
                      const std::vector<FailureStatement>& statements) {
  html += "<section id=\"why\">\n<h2>Why it fails</h2>\n";
  if (explanation.SuggestsIeee()) {
    html += "<p id=\"ieee-hint\"><strong>" + Escape(IeeeHint()) + ".</strong></p>\n";
  }
  if (statements.empty()) {
    // Having no statements can mean two things: no wrong pattern was seen, or some were but no
    // feature sets them apart. The explanation's own failure count tells which.
    html += explanation.failures() == 0 ? "<p>No answer was a wrong pattern.</p>\n"
                                        : "<p>No feature sets the " + Text(explanation.failures()) +
                                              " wrong answers apart from the right ones.</p>\n";
    html += "</section>\n";
    return;
  }
  html += "<ol>\n";
  for (const FailureStatement& statement : statements) {
    // A feature the statement does not use becomes an empty string, so each list item carries the
    // same set of data attributes.
    const auto name = [](const std::optional<Feature>& feature) {
      return feature ? std::string(FeatureName(*feature)) : std::string();
    };
    html += "<li class=\"statement\"" + Attribute("data-feature", Escape(name(statement.feature))) +
            Attribute("data-and", Escape(name(statement.and_feature))) +
            Attribute("data-answer", Escape(name(statement.answer))) +
            Attribute("data-explained", Text(statement.failures_explained)) + ">" +
            Escape(statement.text) + "<br>simplest: <span class=\"bits\">" +
            FormatOperationLine(statement.example) + "</span></li>\n";
  }
  html += "</ol>\n</section>\n";
}

}  // namespace

std::string FailureMapPage(const std::vector<std::string>& run_lines, const RunTally& counts,
                           const MapTally& tally, const RunExplanation& explanation) {
  // Ranked once for both the statements and the failing cases; a second ranking with another limit
  // would break the numbering the two sections share.
  const std::vector<FailureStatement> statements = explanation.Ranked(kMapStatements);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Failure map</title>\n<style>" +
      std::string(kStyle) +
      "</style>\n</head>\n<body>\n"
      "<h1>Failure map</h1>\n";
  AppendStatements(html, explanation, statements);
  AppendSummary(html, run_lines, counts);
  html +=
      "<section id=\"heat-maps\">\n<h2>Failures by exponent field</h2>\n"
      "<p class=\"legend\">Each bin: failures over the number of cases run."
      "<span style=\"background:#ffffff; border-style:dashed\"></span>no cases"
      "<span style=\"background:#c7e9c0\"></span>no failures"
      "<span style=\"background:#fdd0a2\"></span>few failures"
      "<span style=\"background:#a50f15\"></span>all failed</p>\n";
  // Goes by the operators of the run tally, as the summary table does, so each row there has its
  // map, or the line that replaces it, in the same order.
  for (const OperatorCounts& op : counts.ByOperator()) {
    AppendHeatMap(html, op.op, tally.HeatMapOf(op.op));
  }
  html += "</section>\n";
  AppendHistogram(html, tally);
  AppendFailures(html, counts, tally, explanation, statements);
  return html + "</body>\n</html>\n";
}

}  // namespace fpw
