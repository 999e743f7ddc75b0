#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/report/WholeFile.h"

namespace fpw {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class WholeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fpw-whole-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The names in the folder, temporary files included.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
};

// A replaced file keeps its mode, and a link to it stays a link.
TEST_F(WholeFileTest, ReplacesThroughALinkKeepingTheMode) {
  const fs::path file = dir_ / "run.xml";
  std::ofstream(file) << "old";
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  fs::create_symlink(file, dir_ / "link.xml");
  std::string error;
  ASSERT_TRUE(ReplaceFile((dir_ / "link.xml").string(), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.xml"));
  EXPECT_EQ(Contents(file), "new");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), 2u);
}

// Until Commit the old file is whole, and an abandoned replacement leaves nothing.
TEST_F(WholeFileTest, OldFileStaysUntilCommit) {
  const fs::path file = dir_ / "run.csv.json";
  std::ofstream(file) << "old";
  std::string error;
  {
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Open(file.string(), error)) << error;
    ASSERT_TRUE(replacement.Write("half of the n", error)) << error;
    EXPECT_EQ(Contents(file), "old");
  }
  EXPECT_EQ(Contents(file), "old");
  EXPECT_EQ(Entries(), 1u);
}

// A device is written in place and gives the system's reason: /dev/full is always full.
TEST_F(WholeFileTest, DeviceIsWrittenInPlaceWithTheReason) {
  std::string error;
  EXPECT_TRUE(ReplaceFile("/dev/null", "text", error)) << error;
  EXPECT_FALSE(ReplaceFile("/dev/full", "text", error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_FALSE(ReplaceFile((dir_ / "no-such-folder" / "run.xml").string(), "text", error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace fpw
