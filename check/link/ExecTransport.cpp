#include "check/link/ExecTransport.h"

#include <signal.h>
#include <unistd.h>

#include <QTimer>
#include <cstring>

#include "check/link/CommandWords.h"

namespace fpw {

ExecTransport::ExecTransport(LineSink stderr_sink, std::function<void()> quiet_hint,
                             std::chrono::milliseconds quiet_time, QObject* parent)
    : QObject(parent), quiet_hint_(std::move(quiet_hint)), stderr_sink_(std::move(stderr_sink)) {
  quiet_timer_.setSingleShot(true);
  quiet_timer_.setInterval(quiet_time);
  connect(&quiet_timer_, &QTimer::timeout, this, &ExecTransport::OnQuiet);
  connect(&process_, &QProcess::readyReadStandardOutput, this, &ExecTransport::OnReadyRead);
  connect(&process_, &QProcess::readyReadStandardError, this, &ExecTransport::OnStderr);
  connect(&process_, &QProcess::finished, this, &ExecTransport::OnFinished);
  connect(&process_, &QProcess::errorOccurred, this, &ExecTransport::OnError);
}

ExecTransport::~ExecTransport() {
  // The end of the run is no lost link: nobody is told of the exit any more.
  disconnect(&process_, nullptr, this, nullptr);
  if (group_ <= 0) return;
  // The whole process group, children the command started included (a simulator behind
  // a wrapper script), even when the command itself has exited already.
  ::kill(-group_, SIGTERM);
  if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kStopGraceMs)) {
    process_.kill();
    process_.waitForFinished(kStopGraceMs);
  }
  ::kill(-group_, SIGKILL);
}

bool ExecTransport::Start(const std::string& command, std::string& error) {
  const auto words = SplitCommandWords(command, error);
  if (!words) return false;
  if (words->empty()) {
    error = "no command";
    return false;
  }
  QStringList arguments;
  for (std::size_t i = 1; i < words->size(); ++i) {
    arguments.push_back(QString::fromStdString((*words)[i]));
  }
  // A process group of its own: Ctrl+C at the terminal interrupts the run, which then
  // awaits the answers in flight, instead of killing the unit under it.
  process_.setChildProcessModifier([] { ::setpgid(0, 0); });
  process_.setProgram(QString::fromStdString(words->front()));
  process_.setArguments(arguments);
  process_.start(QIODevice::ReadWrite | QIODevice::Unbuffered);
  if (!process_.waitForStarted()) {
    error = process_.errorString().toStdString();
    return false;
  }
  group_ = static_cast<pid_t>(process_.processId());
  return true;
}

void ExecTransport::SetListener(Listener* listener) {
  listener_ = listener;
  // A command that exited before anyone listened (exec:/bin/true) is a link lost all the
  // same, told as soon as the listener's loop runs.
  if (listener_ != nullptr && lost_) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (listener_ != nullptr) listener_->OnLinkLost(lost_reason_);
        },
        Qt::QueuedConnection);
  }
}

bool ExecTransport::Write(std::string_view bytes) {
  if (lost_) return false;
  // QProcess keeps what the pipe cannot take yet and writes it as the program reads.
  if (quiet_hint_ && !quiet_timer_.isActive()) quiet_timer_.start();
  const auto size = static_cast<qint64>(bytes.size());
  return process_.write(bytes.data(), size) == size && !lost_;
}

void ExecTransport::ReadAvailable(std::string& out) {
  const QByteArray bytes = process_.readAllStandardOutput();
  out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void ExecTransport::OnReadyRead() {
  quiet_timer_.stop();
  if (listener_ != nullptr && !lost_) listener_->OnBytesArrived();
}

void ExecTransport::OnQuiet() {
  if (lost_ || process_.state() != QProcess::Running || !quiet_hint_) return;
  const std::function<void()> hint = std::move(quiet_hint_);
  quiet_hint_ = nullptr;
  hint();
}

void ExecTransport::OnStderr() {
  const QByteArray bytes = process_.readAllStandardError();
  stderr_lines_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     [this](std::string_view line) { Relay(line); });
}

void ExecTransport::Relay(std::string_view line) {
  if (!line.empty() && stderr_sink_) stderr_sink_(line);
}

void ExecTransport::OnFinished(int exit_code, QProcess::ExitStatus status) {
  OnStderr();
  // A last line of stderr without its end is still shown.
  stderr_lines_.Feed("\n", [this](std::string_view line) { Relay(line); });
  if (status == QProcess::CrashExit) {
    Lose("the command was killed by signal " + std::to_string(exit_code) + " (" +
         strsignal(exit_code) + ")");
  } else {
    Lose("the command exited with status " + std::to_string(exit_code));
  }
}

void ExecTransport::OnError(QProcess::ProcessError error) {
  // An exit is reported by OnFinished, with its status. A command whose input is closed
  // is most often exiting: its exit, with the status, is awaited a moment first.
  if (error == QProcess::WriteError && process_.state() == QProcess::Running) {
    QTimer::singleShot(kExitAwaitMs, this, [this] {
      if (process_.state() == QProcess::Running) Lose("the command closed its input");
    });
  }
}

void ExecTransport::Lose(const std::string& reason) {
  if (lost_) return;
  if (process_.bytesAvailable() > 0) OnReadyRead();
  lost_ = true;
  lost_reason_ = reason;
  if (listener_ != nullptr) listener_->OnLinkLost(reason);
}

}  // namespace fpw
