#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <vector>

#include "core/model/VerdictTable.h"
#include "workbench/state/AnswerMarks.h"

class QPlainTextEdit;

namespace fpw {

// The background of a line judged `verdict`: a blue tint for pass, vermilion for a wrong
// answer, grey for an unchecked case. Pale on a light base colour, deep on a dark one, so
// that the palette's text stays readable on every mark.
QColor MarkBackground(Verdict verdict, const QPalette& palette);

// Marks the lines of a multi-line box by verdict and gives each marked line its tooltip,
// leaving the box's text, its undo history and the focus order as they are: a mark is an
// extra selection across the box's full width, with a solid underline for a wrong answer
// and a dotted one for an unchecked case besides its colour. Any change of the box's text
// drops the marks.
class LogMarks final : public QObject {
  Q_OBJECT

 public:
  // Watches `box`, which owns this object.
  explicit LogMarks(QPlainTextEdit& box);

  // Marks line i (from 0) as marks.lines[i] says and clears the box's tooltip; or, when
  // the lines could not be judged, leaves them unmarked with the reason as the tooltip.
  void Show(const AnswerMarks& marks);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Sets the extra selections from verdicts_ under the box's palette of this moment.
  void Apply();
  // The text changed: the marks no longer stand beside the lines they judged.
  void Drop();

  QPlainTextEdit& box_;
  QWidget* const viewport_;  // the box's, where the mouse rests for a tooltip
  std::vector<Verdict> verdicts_;
  std::vector<QString> tips_;
};

}  // namespace fpw
