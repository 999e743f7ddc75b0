#include "check/report/JunitReport.h"

#include <QBuffer>
#include <QXmlStreamWriter>
#include <algorithm>

#include "check/report/CsvReport.h"
#include "check/report/WholeFile.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

// + - * / keep the long names their test cases have always had.
QString OperationName(Operation operation) {
  switch (operation) {
    case Operation::kSubtract:
      return "subtract";
    case Operation::kMultiply:
      return "multiply";
    case Operation::kDivide:
      return "divide";
    default:
      return QString::fromLatin1(InfoOf(operation).name);
  }
}

// A unit's raw line may hold control characters, which XML 1.0 cannot carry at all.
QString XmlText(const std::string& row) {
  QString text = QString::fromStdString(row);
  for (QChar& c : text) {
    if (c.unicode() < 0x20 && c != '\t') c = QChar(0xFFFD);
  }
  return text;
}

}  // namespace

void JunitReport::Add(const CaseResult& result) {
  if (!IsFailure(result.verdict)) return;
  std::vector<std::string>& rows = failed_rows_[result.test_case.operation];
  if (rows.size() < kMaxRows) rows.push_back(CsvRow(result));
}

bool JunitReport::Save(const std::string& path, double seconds, const std::string& properties,
                       const RunTally& counts, const std::string& cut_short,
                       std::string& error) const {
  // The whole text is made in memory, then replaces the file at once, so that no reader
  // and no crash sees half of it.
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  const std::vector<OperatorCounts> operators = counts.ByOperator();
  const auto failed =
      std::count_if(operators.begin(), operators.end(),
                    [](const OperatorCounts& op) { return op.counts.failures > 0; });
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement("testsuites");
  xml.writeStartElement("testsuite");
  xml.writeAttribute("name", "fpu-check");
  const bool whole = cut_short.empty();
  xml.writeAttribute("tests", QString::number(operators.size() + (whole ? 0 : 1)));
  xml.writeAttribute("failures", QString::number(failed));
  xml.writeAttribute("errors", whole ? "0" : "1");
  xml.writeAttribute("time", QString::number(seconds, 'f', 3));
  xml.writeStartElement("properties");
  xml.writeStartElement("property");
  xml.writeAttribute("name", "run");
  xml.writeAttribute("value", QString::fromStdString(properties));
  xml.writeEndElement();
  xml.writeEndElement();
  for (const OperatorCounts& op : operators) {
    xml.writeStartElement("testcase");
    xml.writeAttribute("classname", "fpu-check");
    xml.writeAttribute("name", OperationName(op.op));
    const std::uint64_t failed_cases = op.counts.failures;
    if (failed_cases > 0) {
      const auto found = failed_rows_.find(op.op);
      const std::vector<std::string> no_rows;
      const std::vector<std::string>& rows = found == failed_rows_.end() ? no_rows : found->second;
      xml.writeStartElement("failure");
      xml.writeAttribute("message",
                         QString("%1 of %2 cases failed").arg(failed_cases).arg(op.counts.cases));
      QString text = QString::fromUtf8(kReportHeader.data(), kReportHeader.size()) + "\n";
      for (const auto& row : rows) text += XmlText(row) + '\n';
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
    xml.writeStartElement("error");
    xml.writeAttribute("message", XmlText(cut_short));
    xml.writeEndElement();
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  file.close();
  return ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     error);
}

}  // namespace fpw
