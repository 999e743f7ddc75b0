#include "workbench/EditedText.h"

#include <QChar>
#include <algorithm>
#include <utility>

#include "workbench/CellWidth.h"

namespace fpw {
namespace {

constexpr qsizetype kTabCells = 8;
// How far apart a line's checkpoints are, in UTF-16 units: a column is counted from the
// checkpoint before it, so that no look at a line walks more than this.
constexpr qsizetype kCheckpointStride = 4096;

bool IsBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// `text` with each of its breaks as one LF.
QString WithLfBreaks(QStringView text) {
  if (std::ranges::none_of(text, [](QChar c) { return IsBreak(c) && c != u'\n'; })) {
    return text.toString();
  }
  QString lf;
  lf.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    lf += IsBreak(text[i]) ? QChar(u'\n') : text[i];
  }
  return lf;
}

// The code point that starts at `index`, and how many code units it takes.
std::pair<char32_t, qsizetype> CodePointAt(const QString& text, qsizetype index) {
  const QChar c = text[index];
  if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
    return {QChar::surrogateToUcs4(c, text[index + 1]), 2};
  }
  return {c.unicode(), 1};
}

int Cells(char32_t code_point, qsizetype column) {
  if (code_point >= 0x20 && code_point < 0x7F) return 1;
  if (code_point == U'\t') return static_cast<int>(kTabCells - column % kTabCells);
  return CellWidth(code_point);
}

// Whether a cursor may stand before `index`: not inside a surrogate pair nor before a
// combining mark.
bool IsBoundaryIn(const QString& text, qsizetype index) {
  if (index <= 0 || index >= text.size()) return true;
  const QChar c = text[index];
  if (c.unicode() < 0x7F) return true;
  if (c.isLowSurrogate() && text[index - 1].isHighSurrogate()) return false;
  if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
    return CellWidth(QChar::surrogateToUcs4(c, text[index + 1])) != 0;
  }
  return CellWidth(c.unicode()) != 0;
}

// The end of the character at `index` with the combining marks after it.
qsizetype ClusterEnd(const QString& text, qsizetype index) {
  index += CodePointAt(text, index).second;
  while (!IsBoundaryIn(text, index)) ++index;
  return index;
}

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark(); }

}  // namespace

EditedText::EditedText() : lines_(1) {}

TextPosition EditedText::End() const { return {LineCount() - 1, lines_.back().text.size()}; }

QString EditedText::Text() const { return Text({}, End()); }

QString EditedText::Text(TextPosition from, TextPosition to) const {
  if (from.line == to.line) return Line(from.line).mid(from.index, to.index - from.index);
  QString text = Line(from.line).mid(from.index);
  for (int line = from.line + 1; line < to.line; ++line) text += u'\n' + Line(line);
  text += u'\n' + Line(to.line).left(to.index);
  return text;
}

void EditedText::SetText(QStringView text) {
  lines_.assign(1, StoredLine{});
  undo_.clear();
  redo_.clear();
  Apply({}, {}, WithLfBreaks(text));
}

TextPosition EditedText::Replace(TextPosition from, TextPosition to, QStringView text, bool typed) {
  const QString inserted = WithLfBreaks(text);
  redo_.clear();
  if (typed && from == to && !undo_.empty() && undo_.back().typed &&
      EndOf(undo_.back().from, undo_.back().inserted) == from) {
    undo_.back().inserted += inserted;
  } else {
    undo_.push_back({from, Text(from, to), inserted, typed && from == to});
  }
  return Apply(from, to, inserted);
}

TextPosition EditedText::Undo() {
  if (undo_.empty()) return End();
  Edit edit = std::move(undo_.back());
  undo_.pop_back();
  const TextPosition end = Apply(edit.from, EndOf(edit.from, edit.inserted), edit.removed);
  redo_.push_back(std::move(edit));
  return end;
}

TextPosition EditedText::Redo() {
  if (redo_.empty()) return End();
  Edit edit = std::move(redo_.back());
  redo_.pop_back();
  const TextPosition end = Apply(edit.from, EndOf(edit.from, edit.removed), edit.inserted);
  edit.typed = false;
  undo_.push_back(std::move(edit));
  return end;
}

TextPosition EditedText::Apply(TextPosition from, TextPosition to, QStringView text) {
  max_columns_ = -1;
  // Step 1: the lines from `from` to `to` become one, without the replaced part.
  StoredLine& first = lines_[static_cast<std::size_t>(from.line)];
  const QString tail = Line(to.line).mid(to.index);
  const bool tail_narrow = lines_[static_cast<std::size_t>(to.line)].narrow || IsNarrow(tail);
  first.text.truncate(from.index);
  first.narrow = first.narrow || IsNarrow(first.text);
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);

  // Step 2: the text goes in, its first line on the first, each further one on a line
  // of its own; the tail follows the last.
  std::vector<StoredLine> added;
  qsizetype start = 0;
  for (qsizetype end = text.indexOf(u'\n'); end >= 0; end = text.indexOf(u'\n', start)) {
    const QStringView piece = text.sliced(start, end - start);
    if (start == 0) {
      first.text += piece;
      first.narrow = first.narrow && IsNarrow(piece);
    } else {
      added.push_back({piece.toString(), IsNarrow(piece), {}});
    }
    start = end + 1;
  }
  const QStringView last = text.sliced(start);
  StoredLine& last_line = start == 0 ? first : added.emplace_back();
  last_line.text += last;
  last_line.narrow = (start == 0 ? first.narrow : true) && IsNarrow(last);
  const TextPosition end{from.line + static_cast<int>(added.size()), last_line.text.size()};
  last_line.text += tail;
  last_line.narrow = last_line.narrow && tail_narrow;
  first.checkpoints.clear();
  last_line.checkpoints.clear();
  lines_.insert(lines_.begin() + from.line + 1, std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  return end;
}

bool EditedText::IsNarrow(QStringView text) {
  return std::ranges::all_of(text, [](QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0x7F) return true;
    return !c.isSurrogate() && u != u'\t' && CellWidth(u) == 1;
  });
}

TextPosition EditedText::EndOf(TextPosition from, QStringView text) {
  const qsizetype breaks = text.count(u'\n');
  if (breaks == 0) return {from.line, from.index + text.size()};
  return {from.line + static_cast<int>(breaks), text.size() - text.lastIndexOf(u'\n') - 1};
}

qsizetype EditedText::ColumnOf(TextPosition position) const {
  const StoredLine& line = lines_[static_cast<std::size_t>(position.line)];
  if (line.narrow) return position.index;
  const std::vector<Checkpoint>& checkpoints = Checkpoints(line);
  const Checkpoint from =
      *std::prev(std::ranges::upper_bound(checkpoints, position.index, {}, &Checkpoint::index));
  qsizetype column = from.column;
  for (qsizetype i = from.index; i < position.index;) {
    const auto [code_point, units] = CodePointAt(line.text, i);
    column += Cells(code_point, column);
    i += units;
  }
  return column;
}

qsizetype EditedText::Columns(int line) const { return ColumnOf({line, Line(line).size()}); }

qsizetype EditedText::MaxColumns() const {
  if (max_columns_ < 0) {
    max_columns_ = 0;
    for (int line = 0; line < LineCount(); ++line) {
      max_columns_ = std::max(max_columns_, Columns(line));
    }
  }
  return max_columns_;
}

qsizetype EditedText::IndexAt(int line, double column) const {
  const StoredLine& text = lines_[static_cast<std::size_t>(line)];
  if (text.narrow) {
    return std::clamp<qsizetype>(static_cast<qsizetype>(column + 0.5), 0, text.text.size());
  }
  const Checkpoint from = CheckpointBefore(text, column);
  qsizetype at = from.column;
  for (qsizetype i = from.index; i < text.text.size();) {
    const int cells = Cells(CodePointAt(text.text, i).first, at);
    // A character is entered from its nearer edge.
    if (column < static_cast<double>(at) + cells / 2.0) return i;
    at += cells;
    i = ClusterEnd(text.text, i);
  }
  return text.text.size();
}

std::vector<EditedText::Cluster> EditedText::ClustersIn(int line, qsizetype first,
                                                        qsizetype last) const {
  const StoredLine& text = lines_[static_cast<std::size_t>(line)];
  std::vector<Cluster> clusters;
  // A narrow line's column is its index: the walk starts at the first column in view.
  const Checkpoint from = text.narrow
                              ? Checkpoint{std::clamp<qsizetype>(first, 0, text.text.size()), 0}
                              : CheckpointBefore(text, static_cast<double>(first));
  qsizetype column = text.narrow ? from.index : from.column;
  for (qsizetype i = from.index; i < text.text.size() && column < last;) {
    Cluster cluster{i, 0, column, Cells(CodePointAt(text.text, i).first, column)};
    i = ClusterEnd(text.text, i);
    cluster.size = i - cluster.index;
    column += cluster.cells;
    if (column > first || (cluster.cells == 0 && cluster.column >= first)) {
      clusters.push_back(cluster);
    }
  }
  return clusters;
}

const std::vector<EditedText::Checkpoint>& EditedText::Checkpoints(const StoredLine& line) {
  if (line.checkpoints.empty()) {
    line.checkpoints.push_back({0, 0});
    qsizetype column = 0;
    for (qsizetype i = 0; i < line.text.size(); i = ClusterEnd(line.text, i)) {
      if (i >= line.checkpoints.back().index + kCheckpointStride) {
        line.checkpoints.push_back({i, column});
      }
      column += Cells(CodePointAt(line.text, i).first, column);
    }
  }
  return line.checkpoints;
}

EditedText::Checkpoint EditedText::CheckpointBefore(const StoredLine& line, double column) {
  const std::vector<Checkpoint>& checkpoints = Checkpoints(line);
  return *std::prev(std::ranges::upper_bound(
      checkpoints, column, {}, [](const Checkpoint& c) { return static_cast<double>(c.column); }));
}

bool EditedText::IsBoundary(TextPosition position) const {
  return IsBoundaryIn(Line(position.line), position.index);
}

TextPosition EditedText::Next(TextPosition position) const {
  if (position.index >= Line(position.line).size()) {
    return position.line + 1 < LineCount() ? TextPosition{position.line + 1, 0} : position;
  }
  do {
    ++position.index;
  } while (!IsBoundary(position));
  return position;
}

TextPosition EditedText::Previous(TextPosition position) const {
  if (position.index == 0) {
    return position.line > 0 ? TextPosition{position.line - 1, Line(position.line - 1).size()}
                             : position;
  }
  do {
    --position.index;
  } while (!IsBoundary(position));
  return position;
}

TextPosition EditedText::NextWord(TextPosition position) const {
  const QString& text = Line(position.line);
  if (position.index >= text.size()) return Next(position);
  qsizetype i = position.index;
  if (IsWordCharacter(text[i])) {
    while (i < text.size() && IsWordCharacter(text[i])) ++i;
  } else if (!text[i].isSpace()) {
    ++i;
  }
  while (i < text.size() && text[i].isSpace()) ++i;
  return {position.line, i};
}

TextPosition EditedText::PreviousWord(TextPosition position) const {
  if (position.index == 0) return Previous(position);
  const QString& text = Line(position.line);
  qsizetype i = position.index;
  while (i > 0 && text[i - 1].isSpace()) --i;
  if (i > 0 && IsWordCharacter(text[i - 1])) {
    while (i > 0 && IsWordCharacter(text[i - 1])) --i;
  } else if (i > 0) {
    --i;
  }
  return {position.line, i};
}

std::pair<TextPosition, TextPosition> EditedText::WordAround(TextPosition position) const {
  const QString& text = Line(position.line);
  qsizetype first = position.index;
  qsizetype second = position.index;
  if (second < text.size() && IsWordCharacter(text[second])) {
    while (first > 0 && IsWordCharacter(text[first - 1])) --first;
    while (second < text.size() && IsWordCharacter(text[second])) ++second;
  } else if (second < text.size()) {
    second = Next(position).index;
  }
  return {{position.line, first}, {position.line, second}};
}

}  // namespace fpw
