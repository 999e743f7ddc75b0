// Loads the failure map into a real headless browser: it must render without console
// messages, show the run's numbers in its heat maps and histogram, and leave a screenshot
// beside the test binary as an artefact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <string>

#include "check/report/FailureMapPage.h"
#include "check/report/tests/FaultyRun.h"
#include "testing/ProgramRun.h"

namespace fpw {
namespace {

constexpr std::size_t kCases = 6000;

struct BrowserOutput {
  bool finished = false;
  QString dom;  // standard output
  QString log;  // standard error
};

// One run of Debian's chromium, headless, with a profile of its own and nothing that
// reaches for the network.
BrowserOutput RunBrowser(const QStringList& arguments) {
  const QString browser = QStandardPaths::findExecutable("chromium");
  if (browser.isEmpty()) {
    ADD_FAILURE() << "chromium is not installed (scripts/install-deps.sh installs it)";
    return {};
  }
  QTemporaryDir profile;
  QStringList all = {"--headless",
                     "--disable-gpu",
                     "--disable-quic",
                     "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update",
                     "--disable-sync",
                     "--hide-scrollbars",
                     "--user-data-dir=" + profile.path()};
  if (geteuid() == 0) all << "--no-sandbox";
  all << arguments;
  const test_support::ProgramOutcome run = test_support::RunProgram(browser, all);
  BrowserOutput output;
  output.finished = run.finished && run.exit_code == 0;
  output.dom = QString::fromStdString(run.out);
  output.log = QString::fromStdString(run.err);
  return output;
}

QString WritePage(const QString& name, const std::string& html) {
  const QString path = QDir(FPW_TEST_ARTEFACTS).filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(html.data(), static_cast<qint64>(html.size()));
  return path;
}

QStringList LoggingDom(const QString& page) {
  return {"--enable-logging=stderr", "--v=0", "--dump-dom", QUrl::fromLocalFile(page).toString()};
}

// The console lines of a load as chromium logs them, "...:INFO:CONSOLE(3)] ...".
QStringList ConsoleLines(const QString& log) { return log.split('\n').filter("CONSOLE"); }

// The sum of one numeric attribute over the elements of a class within `dom`.
std::uint64_t SumOf(const QString& dom, const QString& element_class, const QString& attribute) {
  const QRegularExpression element("<g class=\"" + element_class + "\"[^>]*\\b" + attribute +
                                   "=\"(\\d+)\"");
  std::uint64_t sum = 0;
  for (const QRegularExpressionMatch& match : element.globalMatch(dom)) {
    sum += match.captured(1).toULongLong();
  }
  return sum;
}

// A page with a console error shows that the check below sees console messages at all.
TEST(FailureMapBrowser, ConsoleMessagesAreSeen) {
  const QString page =
      WritePage("console-control.html",
                "<!DOCTYPE html><html><body><script>console.error('control 42')</script>"
                "</body></html>");
  const BrowserOutput output = RunBrowser(LoggingDom(page));
  ASSERT_TRUE(output.finished) << output.log.toStdString();
  EXPECT_TRUE(ConsoleLines(output.log).join('\n').contains("control 42"))
      << output.log.toStdString();
}

TEST(FailureMapBrowser, RendersTheRun) {
  RunTally counts;
  MapTally tally;
  RunExplanation explanation(Reading::kWorkbench, Rounding::kNearEven);
  for (const CaseResult& result : test_support::FaultyRun(kCases)) {
    counts.Add(result);
    tally.Add(result);
    explanation.Add(result);
  }
  const VerdictCounts& totals = counts.total();
  ASSERT_GT(totals.failures, 0u);
  const QString page = WritePage("failure-map.html", FailureMapPage({"seed 1", "reading workbench"},
                                                                    counts, tally, explanation));

  const BrowserOutput output = RunBrowser(LoggingDom(page));
  ASSERT_TRUE(output.finished) << output.log.toStdString();
  EXPECT_TRUE(ConsoleLines(output.log).isEmpty())
      << ConsoleLines(output.log).join('\n').toStdString();
  const QString& dom = output.dom;
  EXPECT_TRUE(dom.contains(QString("<p id=\"totals\" data-cases=\"%1\" data-failures=\"%2\"")
                               .arg(totals.cases)
                               .arg(totals.failures)));

  // One heat map per operator, each bin's cases and failures adding up to its operator's.
  for (const OperatorCounts& op : counts.ByOperator()) {
    const QString label = QString::fromLatin1(OperationLabel(op.op));
    SCOPED_TRACE(label.toStdString());
    const QString figure_start = QString("<figure class=\"heat-map\" data-op=\"%1\">").arg(label);
    const qsizetype start = dom.indexOf(figure_start);
    ASSERT_GE(start, 0);
    const QString figure = dom.mid(start, dom.indexOf("</figure>", start) - start);
    EXPECT_EQ(figure.count("<g class=\"cell\""), kFieldBins * kFieldBins);
    EXPECT_EQ(SumOf(figure, "cell", "data-cases"), op.counts.cases);
    EXPECT_EQ(SumOf(figure, "cell", "data-failures"), op.counts.failures);
  }

  // The histogram's bars, in order, with the counts of the run.
  const std::vector<UlpBin> bins = tally.UlpHistogram();
  ASSERT_FALSE(bins.empty());
  const QRegularExpression bar("<g class=\"bar\" data-bin=\"([^\"]+)\" data-count=\"(\\d+)\"");
  std::size_t index = 0;
  for (const QRegularExpressionMatch& match : bar.globalMatch(dom)) {
    ASSERT_LT(index, bins.size());
    EXPECT_EQ(match.captured(2).toULongLong(), bins[index++].count)
        << match.captured(1).toStdString();
  }
  EXPECT_EQ(index, bins.size());
  // A unit's raw line shows as text, its odd bytes spelt out; no markup of it gets through.
  EXPECT_TRUE(dom.contains("answer: \"err\\x01\\xFF&lt;b&gt;\"")) << dom.toStdString();
  // The statements at the top, and under each of them failing cases of its own.
  const std::vector<FailureStatement> statements = explanation.Ranked(3);
  ASSERT_FALSE(statements.empty());
  for (const FailureStatement& statement : statements) {
    SCOPED_TRACE(statement.text);
    const qsizetype listed = dom.indexOf(QString::fromStdString(statement.text) + "</h3>");
    ASSERT_GE(listed, 0);
    EXPECT_TRUE(dom.mid(listed).contains("<tbody class=\"case\">"));
  }
  EXPECT_LT(dom.indexOf("id=\"why\""), dom.indexOf("id=\"summary\""));

  const QString screenshot = QDir(FPW_TEST_ARTEFACTS).filePath("failure-map.png");
  QFile::remove(screenshot);
  const BrowserOutput shot = RunBrowser({"--window-size=1400,2600", "--screenshot=" + screenshot,
                                         QUrl::fromLocalFile(page).toString()});
  ASSERT_TRUE(shot.finished) << shot.log.toStdString();
  EXPECT_GT(QFileInfo(screenshot).size(), 20'000);
}

}  // namespace
}  // namespace fpw
