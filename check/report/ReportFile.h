#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "text/TextLines.h"

namespace fpw {

// Reports whose name ends in ".gz" are gzip files (through zlib): a run writes them
// compressed, a batch of rows flushed at a time so that a reader (or a run killed at any
// moment) has every row up to the last batch, and every reader of reports and vector
// files reads them decompressed. A gzip file cut short reads as far as it goes, so its
// last row reads as a row cut short.
bool IsGzipPath(const std::string& path);

// LineReader::Open, decompressing a path that IsGzipPath.
std::optional<LineReader> OpenTextLines(const std::string& path, std::string& error);

// A stdio stream that writes into `fd` (which it closes), compressed when `gzip`; nothing
// with the system's or zlib's reason in `error`.
std::FILE* OpenWriteStream(int fd, bool gzip, std::string& error);

}  // namespace fpw
