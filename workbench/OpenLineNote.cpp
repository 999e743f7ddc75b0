/*
 * Keeps one terminal identity in a small file, replaced by each write and deleted on clearing.
 */
#include "workbench/OpenLineNote.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace fpw {

OpenLineNote::OpenLineNote()
    : path_(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
                .filePath(QStringLiteral("fpu-workbench-open-line"))) {}

std::string OpenLineNote::Read() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Trimming takes off the newline that Write adds, so the caller's exact comparison with the
  // identity can succeed.
  return file.readLine(256).trimmed().toStdString();
}

void OpenLineNote::Write(const std::string& terminal) const {
  QFile file(path_);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(QByteArray::fromStdString(terminal + "\n"));
  }
}

void OpenLineNote::Clear() const { QFile::remove(path_); }

}  // namespace fpw
