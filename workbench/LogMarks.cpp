#include "workbench/LogMarks.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

#include "workbench/QtText.h"

namespace fpw {

using namespace Qt::StringLiterals;

namespace {

// Hues from the Okabe-Ito set, which stay apart under the common colour blindnesses.
constexpr QColor kPassHue(0x00, 0x72, 0xB2);       // blue
constexpr QColor kFailHue(0xD5, 0x5E, 0x00);       // vermilion
constexpr QColor kUncheckedHue(0x99, 0x99, 0x99);  // grey
// How far a mark moves from the base colour toward its hue.
constexpr double kLightBaseShare = 0.30;
constexpr double kDarkBaseShare = 0.45;

QColor Mix(const QColor& base, const QColor& hue, double share) {
  const auto channel = [share](int from, int to) {
    return static_cast<int>(from + (to - from) * share + 0.5);
  };
  return QColor(channel(base.red(), hue.red()), channel(base.green(), hue.green()),
                channel(base.blue(), hue.blue()));
}

QTextCharFormat::UnderlineStyle Underline(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return QTextCharFormat::NoUnderline;
    case Verdict::kUnchecked:
      return QTextCharFormat::DotLine;
    default:
      return QTextCharFormat::SingleUnderline;
  }
}

// Where the rows of `block` stand in the box's viewport, across its full width.
QRect LineRect(const QPlainTextEdit& box, const QTextBlock& block) {
  QTextCursor end(block);
  end.movePosition(QTextCursor::EndOfBlock);
  const int top = box.cursorRect(QTextCursor(block)).top();
  const int bottom = box.cursorRect(end).bottom();
  return QRect(0, top, box.viewport()->width(), bottom - top + 1);
}

}  // namespace

QColor MarkBackground(Verdict verdict, const QPalette& palette) {
  const QColor base = palette.color(QPalette::Base);
  const double share = base.lightnessF() < 0.5 ? kDarkBaseShare : kLightBaseShare;
  switch (verdict) {
    case Verdict::kPass:
      return Mix(base, kPassHue, share);
    case Verdict::kUnchecked:
      return Mix(base, kUncheckedHue, share);
    default:
      return Mix(base, kFailHue, share);
  }
}

LogMarks::LogMarks(QPlainTextEdit& box) : QObject(&box), box_(box), viewport_(box.viewport()) {
  box_.installEventFilter(this);
  viewport_->installEventFilter(this);
  connect(&box_, &QPlainTextEdit::textChanged, this, &LogMarks::Drop);
}

void LogMarks::Show(const AnswerMarks& marks) {
  verdicts_.clear();
  tips_.clear();
  for (const CaseResult& line : marks.lines) {
    verdicts_.push_back(line.verdict);
    tips_.push_back(FromAscii(AnswerToolTip(line)));
  }
  box_.setToolTip(FromAscii(marks.unpaired));
  Apply();
}

bool LogMarks::eventFilter(QObject* watched, QEvent* event) {
  // Only pointers are compared before the event's type is known: the box is no longer
  // a whole text edit while it is being destroyed, and still sends events.
  if (watched == &box_ && event->type() == QEvent::PaletteChange) {
    Apply();
  } else if (watched == viewport_ && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QTextBlock block = box_.cursorForPosition(help->pos()).block();
    const QRect line = LineRect(box_, block);
    const auto number = static_cast<std::size_t>(block.blockNumber());
    if (number < tips_.size() && line.contains(help->pos())) {
      QToolTip::showText(help->globalPos(), tips_[number], viewport_, line);
      return true;
    }
  }
  return false;
}

void LogMarks::Apply() {
  QList<QTextEdit::ExtraSelection> selections;
  QTextBlock block = box_.document()->firstBlock();
  for (std::size_t i = 0; i < verdicts_.size() && block.isValid(); ++i, block = block.next()) {
    QTextEdit::ExtraSelection selection;
    // Up to the start of the next line, so that the line break is covered and the mark
    // reaches the right edge on every row of a wrapped line.
    selection.cursor = QTextCursor(block);
    if (!selection.cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor)) {
      selection.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    selection.format.setBackground(MarkBackground(verdicts_[i], box_.palette()));
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.format.setUnderlineStyle(Underline(verdicts_[i]));
    selections.append(selection);
  }
  box_.setExtraSelections(selections);
}

void LogMarks::Drop() {
  if (verdicts_.empty()) return;
  verdicts_.clear();
  tips_.clear();
  box_.setExtraSelections({});
  box_.setToolTip(
      u"Not checked: the lines have changed since the lower Calculate; "
      u"click it to check them again."_s);
}

}  // namespace fpw
