// Vector files and run reports as a run reads them, on arbitrary text. A file is read
// whole or refused at one of its lines, and every report row that reads back is written
// again by the report writer to the very same row.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/cases/VectorFile.h"
#include "check/report/CsvReport.h"
#include "check/report/ReportReader.h"
#include "check/run/ReportCases.h"
#include "core/model/Operation.h"
#include "fuzz/FuzzCheck.h"
#include "text/TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 0;
  fpw::LineReader line_reader(text);
  for (std::string_view line; line_reader.Next(line);) ++lines;

  const bool report_text = fpw::IsReport(text);
  const fpw::VectorReadResult vectors = report_text
                                            ? fpw::ReadReportCases(text, {fpw::Verdict::kFail})
                                            : fpw::ReadVectorFile(text, fpw::Operation::kMultiply);
  if (vectors.error) {
    FPW_FUZZ_CHECK(vectors.cases.empty() || report_text);
    FPW_FUZZ_CHECK(vectors.error->line >= 1 || lines == 0);
    FPW_FUZZ_CHECK(vectors.error->line <= lines);
    FPW_FUZZ_CHECK(!vectors.error->message.empty());
  }
  for (const fpw::VectorCase& vector : vectors.cases) {
    // Operands beyond the operation's count are 0.
    const int count = fpw::InfoOf(vector.test_case.operation).operand_count;
    for (int i = count; i < 3; ++i) {
      FPW_FUZZ_CHECK(vector.test_case.operands[static_cast<std::size_t>(i)] == 0);
    }
    FPW_FUZZ_CHECK(vector.line >= 1 && vector.line <= lines);
  }

  const fpw::ReportReadResult report = fpw::ReadReport(text);
  for (const fpw::CaseResult& result : report.results) {
    const std::string row = fpw::CsvRow(result);
    const fpw::ReportReadResult again =
        fpw::ReadReport(std::string(fpw::kReportHeader) + "\n" + row + "\n");
    FPW_FUZZ_CHECK(!again.error && again.results.size() == 1);
    FPW_FUZZ_CHECK(again.results[0] == result);
  }
  return 0;
}
