#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/cases/CaseGenerator.h"
#include "check/link/UnitDialect.h"
#include "core/model/OperationCase.h"
#include "core/model/Platform.h"
#include "core/model/Reading.h"
#include "core/model/Rounding.h"
#include "core/model/VerdictTable.h"
#include "text/LineEnd.h"

namespace fpw {

// The unit's line format as the options give it, before it is read.
struct UnitDialectText {
  std::optional<std::string> send;        // --send; nothing: the default format
  std::vector<std::string> op_names;      // --op-name, in order
  std::vector<std::string> rm_names;      // --rm-name
  std::optional<std::string> answer;      // --answer; nothing: the one hex token
  std::optional<std::string> flag_names;  // --flag-names
  std::optional<std::string> ignore;      // --ignore: lines that are not answers
};

// Everything `fpu-check run` was asked to do, with the defaults filled in.
struct RunOptions {
  std::vector<std::string> ports;
  int baud = 115200;
  std::uint64_t cases = 1000;
  // The operations, as NormalOperationList writes them: a set of + - * / or a comma list.
  std::string ops = "+-*/";
  std::optional<std::uint64_t> seed;  // nothing: draw a fresh one
  // --seed was on the command line (a resumed run takes its seed from the report): the
  // exhaustive generator then takes its operands in the seed's order.
  bool seed_given = false;
  Reading reading = Reading::kWorkbench;
  Rounding rounding = Rounding::kNearEven;
  // With two or more, the cases take these modes in turn, `rounding` being the first.
  std::vector<Rounding> roundings;
  std::uint32_t ulps = 0;
  int in_flight = 1;
  PlatformOptions platform;  // the unit's implementation choices
  bool exact_nan = false;    // --nan-bits exact: a NaN answer must be the platform's NaN
  int connect_timeout_ms = 5000;
  UnitDialectText dialect_text;  // the unit's line format and answers, as given
  UnitDialect dialect;           // and as read
  int timeout_ms = 1000;
  LineEnd line_end = LineEnd::kCr;
  std::string report;  // empty: none; "-": standard output
  std::string junit;
  std::optional<std::uint64_t> max_failures;
  CaseGenerator generator = CaseGenerator::kUniform;
  bool cases_given = false;           // without --cases a level or a file runs to its end
  std::string vectors;                // a vector file or CSV report that gives the cases
  bool expected_from_file = false;    // --expected file: judge against the file's results
  std::vector<Verdict> only;          // of a report, the rows with these verdicts
  std::string html;                   // the failure map
  bool shrink = false;                // at the end, shrink an example of each top statement
  std::uint64_t shrink_cases = 2000;  // the most cases one shrink may send
  std::string resume;                 // the report of an interrupted run to finish
  std::string resume_or_start;        // resumed when its manifest is there, else started
  std::uint64_t shard_index = 1;      // the run takes the cases whose number is shard_index
  std::uint64_t shard_count = 1;      // modulo shard_count
};

}  // namespace fpw
