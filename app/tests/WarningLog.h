#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace fpw::testing {

// The program's warnings while it lives, passed on to the handler that was there before.
class WarningLog {
 public:
  WarningLog() : previous_(qInstallMessageHandler(&Handle)) { current_ = this; }
  ~WarningLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  WarningLog(const WarningLog&) = delete;
  WarningLog& operator=(const WarningLog&) = delete;

  const QStringList& Lines() const { return lines_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg) current_->lines_.append(message);
    current_->previous_(type, context, message);
  }

  static inline WarningLog* current_ = nullptr;
  QtMessageHandler previous_;
  QStringList lines_;
};

}  // namespace fpw::testing
