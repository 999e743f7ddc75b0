#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <string>

#include "check/cli/RunOptions.h"

namespace fpw {

// The options that choose the cases of `fpu-check run` and `fpu-check vectors` (--generator,
// --op, --vectors, --expected, --only, --format) and the failure map's --html.
void AddCaseChoiceOptions(QCommandLineParser& parser);

// Reads them for `command` ("run", "vectors" or "expect") into `options`, which already
// holds --ops and --cases; `testfloat_format` takes --format. The usage error's message,
// or nothing:
//   run --generator level1 --ops "++"  -> "--ops: a level takes each of + - * / at most once: '++'"
std::optional<std::string> ReadCaseChoice(const QCommandLineParser& parser,
                                          const std::string& command, RunOptions& options,
                                          bool& testfloat_format);

// Reads `fpu-check map REPORT --html FILE`; the usage error's message, or nothing.
std::optional<std::string> ReadMapOptions(const QCommandLineParser& parser,
                                          const QStringList& positional, MapOptions& map);

}  // namespace fpw
