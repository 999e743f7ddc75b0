// Vector files and run reports as a run reads them, on arbitrary text. A file is read
// whole or refused at one of its lines, and every report row that reads back is written
// again by the report writer to the very same row.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/CsvReport.h"
#include "check/ReportReader.h"
#include "check/TextLines.h"
#include "check/VectorFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = fpw::SplitLines(text).size();

  const fpw::VectorReadResult vectors =
      fpw::ReadVectorFile(text, {.op = '*', .only = {fpw::Verdict::kFail}});
  if (vectors.error) {
    FPW_FUZZ_CHECK(vectors.cases.empty() || fpw::IsReport(text));
    FPW_FUZZ_CHECK(vectors.error->line >= 1 || lines == 0);
    FPW_FUZZ_CHECK(vectors.error->line <= lines);
    FPW_FUZZ_CHECK(!vectors.error->message.empty());
  }
  for (const fpw::VectorCase& vector : vectors.cases) {
    FPW_FUZZ_CHECK(fpw::IsCaseOperator(vector.test_case.op));
    FPW_FUZZ_CHECK(vector.line >= 1 && vector.line <= lines);
  }

  const fpw::ReportReadResult report = fpw::ReadReport(text);
  for (const fpw::CaseResult& result : report.report.results) {
    const std::string row = fpw::CsvRow(result);
    const fpw::ReportReadResult again =
        fpw::ReadReport(std::string(fpw::kReportHeader) + "\n" + row + "\n");
    FPW_FUZZ_CHECK(!again.error && again.report.results.size() == 1);
    FPW_FUZZ_CHECK(again.report.results[0] == result);
  }
  return 0;
}
