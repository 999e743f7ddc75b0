/*
 * Starts an xterm that runs the key recorder, and reads back from the record file the bytes typed
 * into it. The recorder creates that file at its start, so the file's existence together with the
 * window's makes the terminal ready for a test to type into. LogLineOf needs no terminal: it
 * splits a typed case, recomputes the result and formats the log line a test compares with.
 */
#include "app/tests/RecordingTerminal.h"

#include <QFile>
#include <QProcessEnvironment>
#include <string>

#include "core/window/FormatShort.h"
#include "core/window/HexPattern.h"
#include "core/window/OperandSlot.h"
#include "core/window/Operators.h"

namespace fpw::testing {

using namespace Qt::StringLiterals;

RecordingTerminal::RecordingTerminal(const QString& title, const QString& record_path)
    : title_(title), record_(record_path) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
  process_.setProcessEnvironment(environment);
  process_.start(u"xterm"_s, {u"-u8"_s, u"-geometry"_s, u"80x6+0+0"_s, u"-T"_s, title, u"-e"_s,
                              QString::fromUtf8(FPW_KEY_RECORDER), record_path});
}

RecordingTerminal::~RecordingTerminal() {
  process_.kill();
  process_.waitForFinished();
}

bool RecordingTerminal::Ready(X11TestDesktop& desktop) const {
  return QFile::exists(record_) && desktop.HasWindow(title_.toStdString());
}

QByteArray RecordingTerminal::Bytes() const {
  QFile file(record_);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString LogLineOf(const QString& line) {
  OperandSlot a;
  OperandSlot b;
  ParseHexPattern(line.left(8).toStdU16String(), a.Nibbles);
  ParseHexPattern(line.mid(9, 8).toStdU16String(), b.Nibbles);
  NibblesToBits(a.Nibbles, a.Bits);
  NibblesToBits(b.Nibbles, b.Bits);
  DecodeOperands(a, b);
  // The position in the string is the operator's number: the '*' in 3F800000*40000000 gives 2.
  const auto op = static_cast<std::int16_t>(u"+-*/"_s.indexOf(line.at(8)));
  double result = 0;
  ApplyOperator(op, a.Value, b.Value, result);
  return QString::fromUtf8(std::string(OperatorSymbol(op)) + ": " + FormatShort(result));
}

}  // namespace fpw::testing
