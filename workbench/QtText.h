#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace fpw {

// The UTF-16 text of `text` without a copy; valid while `text` lives unchanged.
inline std::u16string_view View(const QString& text) {
  const QStringView view(text);
  return {view.utf16(), static_cast<std::size_t>(view.size())};
}

// A text built by the state routines, which is always ASCII.
inline QString FromAscii(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace fpw
