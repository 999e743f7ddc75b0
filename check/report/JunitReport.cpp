#include "check/report/JunitReport.h"

#include <QFile>
#include <QXmlStreamWriter>

#include "check/report/CsvReport.h"
#include "check/report/RunTally.h"
#include "core/Verdict.h"

namespace fpw {
namespace {

QString OperatorName(char op) {
  switch (op) {
    case '+': return "add";
    case '-': return "subtract";
    case '*': return "multiply";
    case '/': return "divide";
    default: return QString("operator %1").arg(QChar(op));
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
  Operator& entry = operators_[result.test_case.op];
  ++entry.cases;
  if (!IsFailure(result.verdict)) return;
  ++entry.failed;
  if (entry.rows.size() < kMaxRows) entry.rows.push_back(CsvRow(result));
}

bool JunitReport::Save(const std::string& path, double seconds, const std::string& properties,
                       std::string& error) const {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error = file.errorString().toStdString();
    return false;
  }
  std::uint64_t failed = 0;
  for (const auto& [op, entry] : operators_) {
    if (entry.failed > 0) ++failed;
  }
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement("testsuites");
  xml.writeStartElement("testsuite");
  xml.writeAttribute("name", "fpu-check");
  xml.writeAttribute("tests", QString::number(operators_.size()));
  xml.writeAttribute("failures", QString::number(failed));
  xml.writeAttribute("errors", "0");
  xml.writeAttribute("time", QString::number(seconds, 'f', 3));
  xml.writeStartElement("properties");
  xml.writeStartElement("property");
  xml.writeAttribute("name", "run");
  xml.writeAttribute("value", QString::fromStdString(properties));
  xml.writeEndElement();
  xml.writeEndElement();
  for (const auto& [op, entry] : operators_) {
    xml.writeStartElement("testcase");
    xml.writeAttribute("classname", "fpu-check");
    xml.writeAttribute("name", OperatorName(op));
    if (entry.failed > 0) {
      xml.writeStartElement("failure");
      xml.writeAttribute("message", QString("%1 of %2 cases failed")
                                        .arg(entry.failed)
                                        .arg(entry.cases));
      QString text = QString::fromUtf8(kReportHeader.data(), kReportHeader.size()) + "\n";
      for (const auto& row : entry.rows) text += XmlText(row) + '\n';
      if (entry.failed > entry.rows.size()) {
        text +=
            QString("... and %1 more, in the CSV report\n").arg(entry.failed - entry.rows.size());
      }
      xml.writeCharacters(text);
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  file.close();
  if (xml.hasError() || file.error() != QFileDevice::NoError) {
    error = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace fpw
