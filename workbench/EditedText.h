#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <vector>

namespace fpw {

// A place between two characters: the line (from 0) and the UTF-16 index in it.
struct TextPosition {
  int line = 0;
  qsizetype index = 0;
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// A plain text kept as its lines, with an undo history, and where each character stands on
// a fixed-pitch grid of cells (CellWidth; a tab runs to the next multiple of 8). A line of
// one-cell characters only has a character's index as its column; any other line keeps a
// checkpoint of the column every few thousand characters, made the first time it is looked
// at after an edit, so a look at a line of megabytes walks a few thousand characters at most.
// A break is LF, CR LF, a lone CR or a Unicode line or paragraph separator; the text
// reads back with LF breaks:
//   SetText(u"a\r\nb\rc") -> lines "a", "b", "c"; Text() -> "a\nb\nc"
class EditedText {
 public:
  EditedText();

  int LineCount() const { return static_cast<int>(lines_.size()); }
  const QString& Line(int line) const { return lines_[static_cast<std::size_t>(line)].text; }
  TextPosition End() const;
  QString Text() const;
  QString Text(TextPosition from, TextPosition to) const;

  // Replaces the whole text and forgets the undo history.
  void SetText(QStringView text);
  // Replaces [from, to) by `text` and returns the end of the inserted text. A typed edit
  // (one character typed in) joins the typed edit just before it in the undo history, as
  // long as it continues it.
  TextPosition Replace(TextPosition from, TextPosition to, QStringView text, bool typed = false);
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Takes back the last edit (or makes it again) and returns where the cursor goes.
  TextPosition Undo();
  TextPosition Redo();

  // The cell where the character at `index` starts, and the width of a whole line.
  qsizetype ColumnOf(TextPosition position) const;
  qsizetype Columns(int line) const;
  // The widest line's width, in cells.
  qsizetype MaxColumns() const;
  // The cursor place nearest to `column` in `line`, where a cell's left edge is a whole
  // number and its middle one half more.
  qsizetype IndexAt(int line, double column) const;

  // A character with the combining marks after it, where it stands in its line.
  struct Cluster {
    qsizetype index = 0;
    qsizetype size = 0;
    qsizetype column = 0;
    int cells = 0;
  };
  // The characters of `line` that stand on any of the columns [first, last), in order.
  std::vector<Cluster> ClustersIn(int line, qsizetype first, qsizetype last) const;

  // Whether a cursor may stand at `position`: not inside a surrogate pair nor before a
  // combining mark.
  bool IsBoundary(TextPosition position) const;
  // The next and previous cursor places, across line breaks; the ends stay put.
  TextPosition Next(TextPosition position) const;
  TextPosition Previous(TextPosition position) const;
  // The start of the next word, or of the word before, across line breaks.
  TextPosition NextWord(TextPosition position) const;
  TextPosition PreviousWord(TextPosition position) const;
  // The word around `position`, as [first, second).
  std::pair<TextPosition, TextPosition> WordAround(TextPosition position) const;

 private:
  struct Checkpoint {
    qsizetype index = 0;  // a cursor place
    qsizetype column = 0;
  };
  struct StoredLine {
    QString text;
    // Every character one cell wide.
    bool narrow = true;
    // None until asked for, and none needed while the line is narrow.
    mutable std::vector<Checkpoint> checkpoints;
  };
  struct Edit {
    TextPosition from;
    QString removed;
    QString inserted;
    bool typed = false;
  };

  TextPosition Apply(TextPosition from, TextPosition to, QStringView text);
  static bool IsNarrow(QStringView text);
  static const std::vector<Checkpoint>& Checkpoints(const StoredLine& line);
  // The last checkpoint at or left of `column`.
  static Checkpoint CheckpointBefore(const StoredLine& line, double column);
  static TextPosition EndOf(TextPosition from, QStringView text);

  std::vector<StoredLine> lines_;
  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
  mutable qsizetype max_columns_ = -1;  // -1 until asked for after an edit
};

}  // namespace fpw
