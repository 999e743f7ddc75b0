/*
 * Keeps one small text file per terminal, at a path that Write, Read and Clear each get from
 * PathOf, so all three need the same folder and terminal name. Read accepts only the four-line
 * layout that Write produces, so the two must change together.
 */
#include "workbench/OpenLineNote.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace fpw {
namespace {

constexpr char kFilePrefix[] = "fpu-workbench-open-line-";
constexpr char kFirstLine[] = "fpu-workbench open line";

}  // namespace

OpenLineNote::OpenLineNote(QString folder) : folder_(std::move(folder)) {}

QString OpenLineNote::DefaultFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// Encoding turns a slash into %2F, so the result stays one file name within the folder.
QString OpenLineNote::PathOf(const std::string& terminal) const {
  // ":60 4194317" -> "fpu-workbench-open-line-%3A60%204194317"
  return QDir(folder_).filePath(
      QString::fromLatin1(kFilePrefix) +
      QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(terminal))));
}

std::optional<OpenLineRecord> OpenLineNote::Read(const std::string& terminal) const {
  QFile file(PathOf(terminal));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Line 1 names the kind of note, line 2 the window, line 3 the token, line 4 the time.
  const QList<QByteArray> lines = file.read(1024).split('\n');
  bool ok = false;
  // Write ends its text with a line break, so a whole note splits into five parts, the last empty.
  if (lines.size() < 4 || lines[0] != kFirstLine || lines[1].toStdString() != terminal ||
      lines[2].isEmpty()) {
    return std::nullopt;
  }
  const qint64 written_s = lines[3].toLongLong(&ok);
  if (!ok) return std::nullopt;
  return OpenLineRecord{lines[2].toStdString(), written_s};
}

std::string OpenLineNote::Write(const std::string& terminal, const OpenLineRecord& record) const {
  QSaveFile file(PathOf(terminal));
  const QByteArray text = QByteArray(kFirstLine) + '\n' + QByteArray::fromStdString(terminal) +
                          '\n' + QByteArray::fromStdString(record.token) + '\n' +
                          QByteArray::number(record.written_s) + '\n';
  // commit() is reached only after a full write; until then an earlier note at this path stays
  // unchanged.
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) {
    return {};
  }
  return "cannot write " + file.fileName().toStdString() + ": " + file.errorString().toStdString();
}

// A missing note is no error: the result is dropped.
void OpenLineNote::Clear(const std::string& terminal) const { QFile::remove(PathOf(terminal)); }

}  // namespace fpw
