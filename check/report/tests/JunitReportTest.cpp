#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "check/report/JunitReport.h"
#include "testing/ProgramRun.h"

namespace fpw {
namespace {

CaseResult Row(std::uint64_t number, char op, Verdict verdict, std::string answer) {
  CaseResult result;
  result.number = number;
  result.port = "p";
  result.test_case = OperationCase{*OperationOfSymbol(op), {0x3F800000, 0x40000000, 0}};
  result.verdict = verdict;
  result.answer = std::move(answer);
  return result;
}

// The report and the run's tally, each fed every case as a run feeds them.
struct RunRows {
  JunitReport report;
  RunTally counts;

  void Add(const CaseResult& result) {
    report.Add(result);
    counts.Add(result);
  }
};

// One test case per operator drawn, in the order + - * /, failed with one line per failed
// case; a control character in a unit's line still leaves well-formed XML.
TEST(JunitReport, OneTestCasePerOperator) {
  RunRows run;
  run.Add(Row(1, '*', Verdict::kPass, "40400000"));
  run.Add(Row(2, '*', Verdict::kFail, "40000001"));
  // A unit's raw bytes, a control byte, a telnet IAC and a backslash, under the reports'
  // one escaping rule.
  run.Add(Row(3, '*', Verdict::kGarbled, std::string("err\x01\xFF\\or", 8)));
  run.Add(Row(4, '+', Verdict::kUnchecked, "00000000"));
  QTemporaryDir dir;
  const std::string path = dir.filePath("junit.xml").toStdString();
  std::string error;
  ASSERT_TRUE(run.report.Save(path, {1.5, "seed=1", "2027-01-03T09:12:00Z", "bench"}, run.counts,
                              "", error))
      << error;

  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::vector<std::string> test_cases;
  std::string failure;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"testsuite") {
      EXPECT_EQ(xml.attributes().value("tests"), u"2");
      EXPECT_EQ(xml.attributes().value("failures"), u"1");
    }
    if (xml.isStartElement() && xml.name() == u"testcase") {
      test_cases.push_back(xml.attributes().value("name").toString().toStdString());
    }
    if (xml.isStartElement() && xml.name() == u"failure") {
      EXPECT_EQ(xml.attributes().value("message"), u"2 of 3 cases failed");
      failure = xml.readElementText().toStdString();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(test_cases, (std::vector<std::string>{"add", "multiply"}));
  EXPECT_NE(failure.find("\n2,p,3F800000,*,40000000,,,,fail,,1,\"40000001\",near_even,,,\"\"\n"),
            std::string::npos);
  EXPECT_NE(failure.find(
                R"(
3,p,3F800000,*,40000000,,,,garbled,,1,"err\x01\xFF\\or",near_even,,,""
)"),
            std::string::npos);
}

// A run cut short reads as an error even when every case it finished passed, and even
// when it finished none.
TEST(JunitReport, RunCutShortIsAnError) {
  for (const bool any_rows : {true, false}) {
    SCOPED_TRACE(any_rows ? "with rows" : "without rows");
    RunRows run;
    if (any_rows) run.Add(Row(1, '+', Verdict::kPass, "40400000"));
    QTemporaryDir dir;
    const std::string path = dir.filePath("junit.xml").toStdString();
    std::string error;
    ASSERT_TRUE(run.report.Save(path, {1.0, "", "", ""}, run.counts,
                                "link lost on p: the unit hung up", error))
        << error;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<std::string> test_cases;
    std::vector<std::string> errors;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == u"testsuite") {
        EXPECT_EQ(xml.attributes().value("tests"), any_rows ? u"2" : u"1");
        EXPECT_EQ(xml.attributes().value("errors"), u"1");
      }
      if (xml.isStartElement() && xml.name() == u"testcase") {
        test_cases.push_back(xml.attributes().value("name").toString().toStdString());
      }
      if (xml.isStartElement() && xml.name() == u"error") {
        errors.push_back(xml.attributes().value("message").toString().toStdString());
      }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const std::vector<std::string> expected_cases =
        any_rows ? std::vector<std::string>{"add", "run"} : std::vector<std::string>{"run"};
    EXPECT_EQ(test_cases, expected_cases);
    EXPECT_EQ(errors, (std::vector<std::string>{"link lost on p: the unit hung up"}));
  }
}

// A unit that fails everything must not fill the memory with rows.
TEST(JunitReport, KeepsTheFirstRowsOfManyFailures) {
  RunRows run;
  const std::uint64_t failures = JunitReport::kMaxRows + 5;
  for (std::uint64_t i = 1; i <= failures; ++i) run.Add(Row(i, '/', Verdict::kFail, "0"));
  QTemporaryDir dir;
  const std::string path = dir.filePath("junit.xml").toStdString();
  std::string error;
  ASSERT_TRUE(run.report.Save(path, {1.0, "", "", ""}, run.counts, "", error)) << error;
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray xml = file.readAll();
  EXPECT_TRUE(xml.contains("message=\"1005 of 1005 cases failed\""));
  EXPECT_TRUE(xml.contains("\n1000,p,"));
  EXPECT_FALSE(xml.contains("\n1001,p,"));
  EXPECT_TRUE(xml.contains("... and 5 more, in the CSV report\n"));
}

}  // namespace
}  // namespace fpw

namespace fpw {
namespace {

// Every report a run writes (passed, failed, cut short, with a unit's raw bytes) meets the
// strict schema of Ant's JUnit task, as xmllint checks it.
TEST(JunitReport, MeetsTheStrictAntSchema) {
  QTemporaryDir dir;
  for (const bool cut_short : {false, true}) {
    for (const bool failures : {false, true}) {
      SCOPED_TRACE(std::string(cut_short ? "cut short" : "whole") + (failures ? ", failures" : ""));
      RunRows run;
      run.Add(Row(1, '+', Verdict::kPass, "40400000"));
      if (failures) run.Add(Row(2, '*', Verdict::kGarbled, std::string("\xFF\xFB\x01\0", 4)));
      const std::string path = dir.filePath("junit.xml").toStdString();
      std::string error;
      ASSERT_TRUE(run.report.Save(path, {2.5, "seed=1 port=/dev/\x1B", "", "bench-3"}, run.counts,
                                  cut_short ? "interrupted by SIGINT" : "", error))
          << error;
      const test_support::ProgramOutcome xmllint = test_support::RunProgram(
          "xmllint", {"--noout", "--schema", FPW_JUNIT_SCHEMA, QString::fromStdString(path)});
      ASSERT_TRUE(xmllint.finished) << "xmllint (libxml2-utils) is needed";
      EXPECT_EQ(xmllint.exit_code, 0) << xmllint.err;
    }
  }
}

}  // namespace
}  // namespace fpw
