#pragma once

#include <sys/types.h>

#include <QObject>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "check/link/LineProtocol.h"
#include "check/link/Transport.h"

namespace fpw {

// A unit that is a program, such as a simulator's test bench, as a Transport: its stdin
// takes the case lines and its stdout gives the answers. Its stderr goes, line by line,
// to a sink. The program's exit ends the link, with its status as the reason, however
// early it comes. The program runs in a process group of its own; when the transport is
// destroyed the whole group gets SIGTERM, and SIGKILL after kStopGraceMs, so that no
// child of it outlives the run.
//
// A program that is sent lines and writes nothing back is most often one whose stdout is
// block-buffered or one that waits for another line end: once, when the program is still
// running and has written nothing on its stdout for a quiet time since the first line
// sent after its last output, the transport calls its quiet hint.
class ExecTransport : public QObject, public Transport {
  Q_OBJECT

 public:
  static constexpr int kStopGraceMs = 2000;
  // How long a command whose input is closed has to exit, so that its status is told.
  static constexpr int kExitAwaitMs = 500;
  using LineSink = std::function<void(std::string_view line)>;

  // `quiet_hint`, when set, is called at most once, after `quiet_time` of silence.
  ExecTransport(LineSink stderr_sink, std::function<void()> quiet_hint,
                std::chrono::milliseconds quiet_time, QObject* parent = nullptr);
  ~ExecTransport() override;

  // Starts `command`, split into words as a shell splits them but run without one. On
  // failure `error` says why ("a single quote without its end",
  // "execvp: No such file or directory").
  bool Start(const std::string& command, std::string& error);

  void SetListener(Listener* listener) override;
  bool Write(std::string_view bytes) override;
  void ReadAvailable(std::string& out) override;

 private:
  void OnReadyRead();
  void OnStderr();
  void Relay(std::string_view stderr_line);
  void OnFinished(int exit_code, QProcess::ExitStatus status);
  void OnError(QProcess::ProcessError error);
  void Lose(const std::string& reason);
  void OnQuiet();

  QProcess process_;
  QTimer quiet_timer_;  // runs from the first write after the program's last output
  std::function<void()> quiet_hint_;
  LineSink stderr_sink_;
  UnitLineSplitter stderr_lines_;
  std::string stderr_bytes_;
  Listener* listener_ = nullptr;
  bool lost_ = false;
  std::string lost_reason_;
  pid_t group_ = 0;  // the command's process group, once started
};

}  // namespace fpw
