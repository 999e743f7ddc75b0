/*
 * Checks that a run's identity survives being written to a manifest and read back, that keys
 * absent from a manifest get fixed defaults, and that IdentityDifferences names what sets two runs
 * apart. The first test reuses one path: it writes a full manifest, reads it, then replaces it
 * with a shorter one. The second needs no files and compares identities in memory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "check/report/RunManifest.h"

namespace fpw {
namespace {

// The implementation choices and the model's version go through the manifest; one written
// before they were kept reads as RISC-V's and version 1.
TEST(RunManifest, KeepsPlatformAndModelVersion) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("run.csv.json").toStdString();
  // Each value set here differs from its default, so a field lost on the way would come back as
  // the default and make the identities unequal.
  RunManifest manifest;
  manifest.identity.platform = "arm";
  manifest.identity.nan = "default";
  manifest.identity.min_max = "minNum";
  manifest.identity.int_overflow = "arm";
  manifest.identity.exact_conversions = false;
  manifest.identity.exact_nan = true;
  manifest.identity.model_version = 2;
  std::string error;
  ASSERT_TRUE(WriteManifest(path, manifest, error)) << error;
  const std::optional<RunManifest> read = ReadManifest(path, error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->identity, manifest.identity);

  QFile old(QString::fromStdString(path));
  // Opening a QFile with WriteOnly alone empties it, so no key of the first manifest is left over.
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(R"({"format": "fpu-check run manifest", "seed": "7", "reading": "ieee",
                "rounding": "odd", "ops": "rint", "int_overflow": "x86", "shard": "1/1"})");
  // Closing writes out the buffered text before ReadManifest opens the same path.
  old.close();
  const std::optional<RunManifest> older = ReadManifest(path, error);
  ASSERT_TRUE(older) << error;
  EXPECT_EQ(older->identity.platform, "riscv");
  EXPECT_EQ(older->identity.nan, "riscv");
  EXPECT_EQ(older->identity.min_max, "minimumNumber");
  // The one choice the old manifest does name is kept, while the absent ones around it take the
  // defaults.
  EXPECT_EQ(older->identity.int_overflow, "x86");
  EXPECT_TRUE(older->identity.exact_conversions);
  EXPECT_FALSE(older->identity.exact_nan);
  EXPECT_EQ(older->identity.model_version, 1);
}

// Another model version counts only where its results differ: round to odd to integers.
TEST(RunManifest, ModelVersionDiffersWhereResultsDo) {
  struct {
    const char* rounding;
    const char* ops;
    const char* vectors;
    bool differs;
  } const kCases[] = {
      {"odd", "rint", "", true},
      {"near_even,odd", "sqrt,f2u", "", true},
      {"odd", "", "cases.txt", true},
      {"odd", "+-*/", "", false},
      {"odd", "sqrt,nearbyint,i2f", "", false},
      {"near_even", "rint,f2i", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.rounding) + " " + c.ops + " " + c.vectors);
    RunManifest::Identity report;
    report.rounding = c.rounding;
    report.ops = c.ops;
    report.vectors = c.vectors;
    // A copy with one field changed, so the version is the only difference that can be reported.
    RunManifest::Identity given = report;
    given.model_version = 2;
    const std::vector<std::string> differences =
        IdentityDifferences(report, "the report", given, "given");
    EXPECT_EQ(differences, c.differs ? std::vector<std::string>{"model version: 1 in the report, "
                                                                "2 given"}
                                     : std::vector<std::string>{});
  }
  // Two default identities agree, so just the two changed fields are reported, platform before
  // nan.
  RunManifest::Identity report;
  RunManifest::Identity given;
  given.platform = "x86";
  given.nan = "x86";
  EXPECT_EQ(IdentityDifferences(report, "the report", given, "given"),
            (std::vector<std::string>{"--platform: riscv in the report, x86 given",
                                      "--nan: riscv in the report, x86 given"}));
}

}  // namespace
}  // namespace fpw
