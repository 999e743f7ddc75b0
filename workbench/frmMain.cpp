#include "workbench/frmMain.h"

#include <QCloseEvent>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <limits>
#include <string>
#include <utility>

#include "workbench/DestroyedWindowWatch.h"
#include "workbench/LogBox.h"
#include "workbench/LogMarks.h"
#include "workbench/LongLineEdit.h"
#include "workbench/OperatorList.h"
#include "workbench/QtText.h"
#include "workbench/state/AnswerMarks.h"
#include "workbench/state/LogLines.h"

namespace fpw {

using namespace Qt::StringLiterals;

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kClientWidth = 12060;
constexpr int kClientHeight = 2790;

struct ControlPlace {
  const char* name;
  int left;
  int top;
  int width;
  int height;
};

// Every control in tab order, with its place in twips from the client area's top left.
// clang-format off
constexpr ControlPlace kControlPlaces[] = {
    // name                   left    top  width height
    {"txtString",               120,   120,  2775,   285},
    {"cmdGenerate",             120,   840,   855,   375},
    {"txtResult",               120,   480,  2775,   285},
    {"cmdCalculate",           9120,   120,  1095,   375},
    {"txtParam_0",             8040,   600,   855,   285},
    {"txtParam_1",             9360,   600,   855,   285},
    {"cboOp",                  8880,   600,   505,   315},
    {"txt_0",                   120,  1320, 10095,   285},
    {"txt_1",                   120,  1680, 10095,   285},
    {"txt_2",                   120,  2040, 10095,   285},
    {"cmdSendKeysGenerate",     960,   840,   975,   375},
    {"cmdSendKeysRolling",     1920,   840,  1095,   375},
    {"cmdSendKeysCalculate",   8040,   120,  1095,   375},
    {"txtLog_0",               3600,   120,  1815,  1095},
    {"txtRollNum",             3000,   480,   495,   285},
    {"cmdStop",                3000,   840,   495,   375},
    {"txtOps",                 3000,   120,   495,   285},
    {"txt_3",                   120,  2400, 10095,   285},
    {"cmdTurn",                7080,   120,   855,   375},
    {"txtTurnOut",             7080,   960,  3135,   285},
    {"txtTurn",                7080,   600,   855,   285},
    {"txtLog_1",               5400,   120,  1575,  1095},
    {"txtLog_2",              10320,   120,  1695,  2175},
    {"cmdMatch",              10320,  2400,  1695,   375},
};
// clang-format on

// Twips to device-independent pixels, to the nearest pixel.
constexpr int ToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// The toolkit's default face at the size that the layout was drawn for: at the larger
// default size an eight-digit pattern overflows its 57-px box and "Rolling Send" its
// button.
QFont WindowFont(QFont font) {
  font.setPixelSize(10);
  return font;
}

// A small bold fixed-pitch face for the working lines, sized so that the longest working
// line (98 characters) fits its box; the logs use it at the size FitLogFont picks.
QFont WorkingFont() {
  QFont font(u"DejaVu Sans Mono"_s);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

// The longest lines the two log boxes hold: an operator, ": " and the longest short
// decimal (a whole number of 15 digits with its sign) in txtLog(0), that decimal alone in
// txtLog(1).
constexpr char16_t kLongestLogLine[] = u"/: -999999999999999";
constexpr char16_t kLongestDecodedLine[] = u"-999999999999999";

// The sizes FitLogFont tries for the logs, largest first.
constexpr int kLargestLogFontPixels = 11;
constexpr int kSmallestLogFontPixels = 6;

// How long the reason a typing command stopped stays in view at its button.
constexpr int kFailureTipMs = 6000;

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setMaxLength(std::numeric_limits<int>::max());
  return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

frmMain::frmMain(KeystrokePlatform& platform, QWidget* parent)
    : frmMain(platform, MonotonicTicks, parent) {}

frmMain::frmMain(KeystrokePlatform& platform, RandomSource::TickSource ticks, QWidget* parent)
    : QWidget(parent), state_(ticks), driver_(*this, platform) {
  setObjectName(u"frmMain"_s);
  setWindowTitle(u"IEEE 754 floating point generator"_s);
  setFixedSize(ToPixels(kClientWidth), ToPixels(kClientHeight));
  setFont(WindowFont(font()));
  CreateControls();
  PlaceControls();
  FitLogFont();
  ConnectButtons();
  destroyed_watch_ = std::make_unique<DestroyedWindowWatch>(*this, [this] { WindowDestroyed(); });
  Load();
}

frmMain::~frmMain() = default;

void frmMain::CreateControls() {
  txt_string_ = MakeTextBox(this, u"txtString"_s);
  cmd_generate_ = MakeButton(this, u"cmdGenerate"_s, u"Generate"_s);
  txt_result_ = MakeTextBox(this, u"txtResult"_s);
  cmd_calculate_ = MakeButton(this, u"cmdCalculate"_s, u"Calculate"_s);
  txt_param_[0] = MakeTextBox(this, u"txtParam_0"_s, u"18360000"_s);
  txt_param_[1] = MakeTextBox(this, u"txtParam_1"_s, u"1C120000"_s);
  cbo_op_ = new OperatorList(this);
  cbo_op_->setObjectName(u"cboOp"_s);
  for (std::size_t i = 0; i < txt_.size(); ++i) {
    txt_[i] = MakeTextBox(this, u"txt_%1"_s.arg(i));
    txt_[i]->setFont(WorkingFont());
  }
  cmd_send_keys_generate_ = MakeButton(this, u"cmdSendKeysGenerate"_s, u"Send Keys"_s);
  cmd_send_keys_rolling_ = MakeButton(this, u"cmdSendKeysRolling"_s, u"Rolling Send"_s);
  cmd_send_keys_calculate_ = MakeButton(this, u"cmdSendKeysCalculate"_s, u"Send Keys"_s);
  for (std::size_t i = 0; i < txt_log_.size(); ++i) {
    txt_log_[i] = new LogBox(this);
    txt_log_[i]->setObjectName(u"txtLog_%1"_s.arg(i));
  }
  txt_log_2_ = new LongLineEdit(this);
  txt_log_2_->setObjectName(u"txtLog_2"_s);
  answer_marks_ = new LogMarks(*txt_log_[1]);
  txt_roll_num_ = MakeTextBox(this, u"txtRollNum"_s, u"5"_s);
  cmd_stop_ = MakeButton(this, u"cmdStop"_s, u"Stop"_s);
  txt_ops_ = MakeTextBox(this, u"txtOps"_s, u"+-*/"_s);
  cmd_turn_ = MakeButton(this, u"cmdTurn"_s, u"Turn"_s);
  txt_turn_out_ = MakeTextBox(this, u"txtTurnOut"_s);
  txt_turn_ = MakeTextBox(this, u"txtTurn"_s);
  cmd_match_ = MakeButton(this, u"cmdMatch"_s, u"Calculate"_s);
}

void frmMain::PlaceControls() {
  QWidget* previous = nullptr;
  for (const ControlPlace& place : kControlPlaces) {
    auto* control = findChild<QWidget*>(QLatin1StringView(place.name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(control != nullptr);
    control->setGeometry(ToPixels(place.left), ToPixels(place.top), ToPixels(place.width),
                         ToPixels(place.height));
    if (previous != nullptr) setTabOrder(previous, control);
    previous = control;
  }
}

void frmMain::FitLogFont() {
  // The largest size at which each log's longest line fits it. Shaping is skipped: a
  // fixed-pitch face does not need it, and a pasted line of megabytes lays out faster.
  QFont font = WorkingFont();
  font.setStyleStrategy(QFont::PreferNoShaping);
  for (int pixels = kLargestLogFontPixels; pixels >= kSmallestLogFontPixels; --pixels) {
    font.setPixelSize(pixels);
    for (LogBox* log : txt_log_) log->setFont(font);
    txt_log_2_->setFont(font);
    if (txt_log_[0]->Fits(QString::fromUtf16(kLongestLogLine)) &&
        txt_log_[1]->Fits(QString::fromUtf16(kLongestDecodedLine))) {
      return;
    }
  }
}

void frmMain::ConnectButtons() {
  connect(cmd_generate_, &QPushButton::clicked, this, &frmMain::ClickGenerate);
  connect(cmd_calculate_, &QPushButton::clicked, this, &frmMain::ClickCalculate);
  connect(cmd_turn_, &QPushButton::clicked, this, &frmMain::ClickTurn);
  connect(cmd_match_, &QPushButton::clicked, this, &frmMain::ClickMatch);
  connect(cmd_send_keys_generate_, &QPushButton::clicked, this,
          [this] { RunTyping(cmd_send_keys_generate_, &KeystrokeDriver::ClickSendKeysGenerate); });
  connect(cmd_send_keys_calculate_, &QPushButton::clicked, this, [this] {
    RunTyping(cmd_send_keys_calculate_, &KeystrokeDriver::ClickSendKeysCalculate);
  });
  connect(cmd_send_keys_rolling_, &QPushButton::clicked, this,
          [this] { RunTyping(cmd_send_keys_rolling_, &KeystrokeDriver::ClickSendKeysRolling); });
  connect(cmd_stop_, &QPushButton::clicked, this, [this] { driver_.ClickStop(); });
}

void frmMain::RunTyping(QPushButton* button, void (KeystrokeDriver::*command)()) {
  QPushButton* const outer_button = typing_button_;
  typing_button_ = button;
  (driver_.*command)();
  typing_button_ = outer_button;
  // A click ignored during a run comes back here too, with the run still under way.
  if (close_after_typing_ && !driver_.Typing()) {
    close_after_typing_ = false;
    close();
  }
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (driver_.Typing()) {
    close_after_typing_ = true;
    driver_.EndForClose();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void frmMain::WindowDestroyed() {
  if (driver_.Typing()) {
    close_after_typing_ = true;
    driver_.EndForClose();
  } else {
    close();
  }
}

void frmMain::Load() { cbo_op_->setCurrentIndex(0); }

void frmMain::ClickGenerate() {
  const GeneratedCase generated = state_.Generate(View(txt_ops_->text()));
  txt_string_->setText(FromAscii(generated.line));
  ShowCalculation(generated.calculation);
}

void frmMain::ClickCalculate() {
  ShowCalculation(state_.Calculate(static_cast<std::int16_t>(cbo_op_->currentIndex()),
                                   View(txt_param_[0]->text()), View(txt_param_[1]->text())));
}

void frmMain::ClickTurn() {
  txt_turn_out_->setText(FromAscii(state_.Turn(View(txt_turn_->text()))));
}

void frmMain::ClickMatch() {
  std::vector<std::uint32_t> received;
  // The pasted text goes before the output is shown, which can then take its memory. The
  // box holds each line break as LF, so the lines split at LF are those of its CR LF text,
  // without the copy.
  std::string decoded = [&] {
    const QString pasted = txt_log_2_->PlainText();
    return state_.MatchLines(SplitLogLines(View(pasted), u"\n"), &received);
  }();
  txt_log_[1]->SetCrLfText(std::move(decoded));
  answer_marks_->Show(MarkAnswers(logged_cases_, View(txt_log_[0]->CrLfText()), received));
}

void frmMain::ShowCalculation(const CalculationTexts& calculation) {
  txt_result_->setText(FromAscii(calculation.result));
  for (std::size_t i = 0; i < txt_.size(); ++i) {
    txt_[i]->setText(FromAscii(calculation.working[i]));
  }
}

QLineEdit* frmMain::LineBox(Box box) const {
  switch (box) {
    case Box::kString:
      return txt_string_;
    case Box::kParam0:
      return txt_param_[0];
    case Box::kParam1:
      return txt_param_[1];
    case Box::kResult:
      return txt_result_;
    case Box::kRollNum:
      return txt_roll_num_;
    case Box::kLog0:
      break;
  }
  return nullptr;
}

std::u16string frmMain::Text(Box box) const {
  if (box == Box::kLog0) return txt_log_[0]->CrLfText().toStdU16String();
  return LineBox(box)->text().toStdU16String();
}

void frmMain::AppendText(Box box, const std::u16string& text) {
  const QString qt_text = QString::fromStdU16String(text);
  if (box == Box::kLog0) {
    txt_log_[0]->AppendCrLfText(qt_text);
  } else {
    LineBox(box)->setText(LineBox(box)->text() + qt_text);
  }
}

void frmMain::SetText(Box box, const std::u16string& text) {
  const QString qt_text = QString::fromStdU16String(text);
  if (box == Box::kLog0) {
    txt_log_[0]->SetCrLfText(qt_text);
  } else {
    LineBox(box)->setText(qt_text);
  }
}

int frmMain::OperatorIndex() const { return cbo_op_->currentIndex(); }

std::u16string frmMain::OperatorEntryText() const {
  const int index = cbo_op_->currentIndex();
  return index < 0 ? std::u16string() : cbo_op_->itemText(index).toStdU16String();
}

void frmMain::LogCleared() { logged_cases_.Clear(); }

void frmMain::CycleLogged(const std::u16string& log_line, const std::u16string& case_line) {
  logged_cases_.Add(log_line, case_line);
}

void frmMain::CycleCut() { logged_cases_.CutLast(); }

void frmMain::ShowFailure(TypingFailure failure, std::string_view key) {
  if (typing_button_ == nullptr) return;
  // A tooltip is a window of its own that never takes the focus, just below the button
  // that was clicked, where the user is looking.
  QToolTip::showText(typing_button_->mapToGlobal(QPoint(0, typing_button_->height())),
                     QString::fromStdString(DescribeTypingFailure(failure, key)), typing_button_,
                     QRect(), kFailureTipMs);
}

std::int16_t frmMain::OpCode() const { return state_.OpCode; }
bool frmMain::StopRequested() const { return state_.StopRequested; }
void frmMain::SetStopRequested(bool requested) { state_.StopRequested = requested; }

}  // namespace fpw
