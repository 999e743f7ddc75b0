/*
 * Writes a run as a JUnit XML report with one testcase per operator, not per case. Add keeps the
 * CSV rows of failed cases as they come, up to kMaxRows an operator, and Save joins them with the
 * counts of a RunTally that the caller keeps. The numbers therefore come from the tally and the
 * rows serve only as samples, so rows that were not kept do not change the totals. Save leaves the
 * object as it was.
 */
#include "check/report/JunitReport.h"

#include <QBuffer>
#include <QDateTime>
#include <QXmlStreamWriter>
#include <algorithm>

#include "check/report/CsvReport.h"
#include "check/report/WholeFile.h"
#include "core/model/VerdictTable.h"
#include "text/PrintableText.h"

namespace fpw {
namespace {

// Text from outside (a unit's answer, a port's name) under the reports' one rule, which
// leaves nothing that XML 1.0 cannot carry.
QString XmlText(const std::string& text) { return QString::fromStdString(EscapeBytes(text)); }

// Fixed notation with three decimals, so a very short time reads 0.000 and never takes an
// exponent.
QString Seconds(double seconds) { return QString::number(seconds, 'f', 3); }

// The verdicts of an operator's failed cases, in the verdict table's order: "fail,garbled".
QString FailingVerdicts(const VerdictCounts& counts) {
  QStringList names;
  // One index serves both the table and by_verdict, so the two must have the same order.
  for (std::size_t verdict = 0; verdict < kVerdictTable.size(); ++verdict) {
    if (kVerdictTable[verdict].failure && counts.by_verdict[verdict] > 0) {
      names << QString::fromLatin1(kVerdictTable[verdict].name.data(),
                                   static_cast<qsizetype>(kVerdictTable[verdict].name.size()));
    }
  }
  return names.join(',');
}

}  // namespace

// Takes any result and drops those that passed. Once an operator has kMaxRows rows its later
// failures are not stored, which bounds the memory of a long run; Save reports how many are left
// out.
void JunitReport::Add(const CaseResult& result) {
  if (!IsFailure(result.verdict)) return;
  std::vector<std::string>& rows = failed_rows_[result.test_case.operation];
  if (rows.size() < kMaxRows) rows.push_back(CsvRow(result));
}

bool JunitReport::Save(const std::string& path, const JunitRun& run, const RunTally& counts,
                       const std::string& cut_short, std::string& error) const {
  // The whole text is made in memory, then replaces the file at once, so that no reader
  // and no crash sees half of it.
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  const std::vector<OperatorCounts> operators = counts.ByOperator();
  // Counts operators with at least one failed case, since a testcase here is an operator: 500
  // failed additions and nothing else give 1.
  const auto failed =
      std::count_if(operators.begin(), operators.end(),
                    [](const OperatorCounts& op) { return op.counts.failures > 0; });
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement("testsuites");
  xml.writeStartElement("testsuite");
  xml.writeAttribute("name", "fpu-check");
  // An empty `cut_short` means the run came to its end. Otherwise one more testcase, holding an
  // error, is written after the operators, and the tests and errors attributes here already count
  // it; the three places must agree.
  const bool whole = cut_short.empty();
  xml.writeAttribute("tests", QString::number(operators.size() + (whole ? 0 : 1)));
  xml.writeAttribute("failures", QString::number(failed));
  xml.writeAttribute("errors", whole ? "0" : "1");
  xml.writeAttribute("time", Seconds(run.seconds));
  // The schema's time stamp has no zone; the manifest's is UTC.
  QString started = run.started.empty() ? QDateTime::currentDateTimeUtc().toString(Qt::ISODate)
                                        : QString::fromStdString(run.started);
  // Both sources can end in Z, as Qt writes a UTC time that way in ISO format, so the letter is
  // dropped after the choice.
  if (started.endsWith('Z')) started.chop(1);
  xml.writeAttribute("timestamp", started);
  xml.writeAttribute("hostname", run.host.empty() ? "localhost" : XmlText(run.host));
  xml.writeAttribute("package", "fpu-check");
  xml.writeAttribute("id", "0");
  xml.writeStartElement("properties");
  xml.writeStartElement("property");
  xml.writeAttribute("name", "run");
  xml.writeAttribute("value", XmlText(run.properties));
  xml.writeEndElement();
  xml.writeEndElement();
  const std::uint64_t all_cases = counts.total().cases;
  for (const OperatorCounts& op : operators) {
    xml.writeStartElement("testcase");
    xml.writeAttribute("classname", "fpu-check");
    xml.writeAttribute("name", QString::fromLatin1(OperationLongName(op.op)));
    xml.writeAttribute("time",
                       Seconds(all_cases == 0 ? 0
                                              : run.seconds * static_cast<double>(op.counts.cases) /
                                                    static_cast<double>(all_cases)));
    const std::uint64_t failed_cases = op.counts.failures;
    if (failed_cases > 0) {
      // The tally may know failures for which Add stored nothing, so a missing entry is read as an
      // empty list and not as an error.
      const auto found = failed_rows_.find(op.op);
      const std::vector<std::string> no_rows;
      const std::vector<std::string>& rows = found == failed_rows_.end() ? no_rows : found->second;
      xml.writeStartElement("failure");
      xml.writeAttribute("message",
                         QString("%1 of %2 cases failed").arg(failed_cases).arg(op.counts.cases));
      xml.writeAttribute("type", FailingVerdicts(op.counts));
      QString text = QString::fromUtf8(kReportHeader.data(), kReportHeader.size()) + "\n";
      for (const auto& row : rows) text += QString::fromStdString(row) + '\n';
      // With 12 failed cases and 5 rows kept, the text ends by naming 7 more. The test also keeps
      // the unsigned subtraction from wrapping round.
      if (failed_cases > rows.size()) {
        text += QString("... and %1 more, in the CSV report\n").arg(failed_cases - rows.size());
      }
      xml.writeCharacters(text);
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  if (!whole) {
    xml.writeStartElement("testcase");
    xml.writeAttribute("classname", "fpu-check");
    xml.writeAttribute("name", "run");
    xml.writeAttribute("time", Seconds(0));
    xml.writeStartElement("error");
    xml.writeAttribute("message", XmlText(cut_short));
    xml.writeAttribute("type", "cut-short");
    xml.writeEndElement();
    xml.writeEndElement();
  }
  xml.writeEmptyElement("system-out");
  xml.writeEmptyElement("system-err");
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  file.close();
  // Only here is `path` touched, once the document is complete; the result and `error` are those
  // of ReplaceFile.
  return ReplaceFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

}  // namespace fpw
