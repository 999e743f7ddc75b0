/*
 * Builds the stream of numbered cases a run sends, along with the identity that its manifest
 * records. MakeRunCases takes either a generator or a vector file; a file is checked in full,
 * hashed, and then opened again to be read as the run goes. One that is not a regular file is
 * first copied, and the copy has to outlive the reading. When there are several shards, the stream
 * is wrapped in a filter on the case number, so numbers stay the same however the run is split.
 */
#include "check/run/RunCases.h"

#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "check/cases/CaseSourceFactory.h"
#include "check/cases/OperationList.h"
#include "check/cases/VectorFile.h"
#include "check/report/ReportFile.h"
#include "check/report/ReportReader.h"
#include "check/run/ReportCases.h"
#include "core/model/ExpectedOperation.h"
#include "core/model/Platform.h"
#include "text/TextLines.h"

namespace fpw {
namespace {

// A generator's first `count` cases.
class GeneratedCases : public NumberedCases {
 public:
  GeneratedCases(std::unique_ptr<OperationCaseSource> source, std::uint64_t count)
      : source_(std::move(source)), count_(count) {}

  std::optional<NumberedCase> Next() override {
    // `made_` is both the count so far and the last number given, so numbering starts at 1 and
    // ends at `count_`, or sooner if the source runs dry.
    if (made_ == count_) return std::nullopt;
    const std::optional<OperationCase> test_case = source_->Next();
    if (!test_case) return std::nullopt;
    return NumberedCase{++made_, *test_case};
  }

 private:
  std::unique_ptr<OperationCaseSource> source_;
  std::uint64_t count_;
  std::uint64_t made_ = 0;
};

// A vector file or a run's report, read as cases one at a time.
class CaseFileReader {
 public:
  // Nothing when the file cannot be opened, with the reason in `error`.
  static std::unique_ptr<CaseFileReader> Open(const RunOptions& options, std::string& error) {
    // Telling a report from a plain vector file uses up lines, so that is done on a second reader
    // and the cases start from an untouched one.
    std::optional<LineReader> probe = OpenTextLines(options.vectors, error);
    std::optional<LineReader> lines;
    if (probe) lines = OpenTextLines(options.vectors, error);
    if (!lines) return nullptr;
    auto reader = std::unique_ptr<CaseFileReader>(new CaseFileReader(std::move(*lines)));
    if (IsReport(*probe)) {
      reader->report_.emplace(reader->lines_, options.only);
    } else {
      // A default operation is passed on only when the options name exactly one; with several
      // there is no single one to assume.
      std::optional<Operation> op;
      if (const std::vector<Operation> operations = OperationsOf(options.ops);
          operations.size() == 1) {
        op = operations.front();
      }
      reader->vectors_.emplace(reader->lines_, op);
    }
    return reader;
  }

  // Open fills exactly one of the two readers, so when `report_` is empty `vectors_` is set.
  bool Next(VectorCase& vector) { return report_ ? report_->Next(vector) : vectors_->Next(vector); }
  bool is_report() const { return report_.has_value(); }
  std::optional<ReadError> error() const { return report_ ? report_->error() : vectors_->error(); }
  std::optional<std::uint64_t> cut_line() const {
    return report_ ? report_->cut_line() : std::nullopt;
  }

 private:
  explicit CaseFileReader(LineReader lines) : lines_(std::move(lines)) {}

  // Declared before the two readers, which are built on a reference to it, so it is destroyed
  // after them. Open puts the object on the heap before making them, so the reference stays good.
  LineReader lines_;
  std::optional<VectorReader> vectors_;
  std::optional<ReportCases> report_;
};

// The first `count` cases of a vector file, read as the run goes.
class FileCases : public NumberedCases {
 public:
  FileCases(std::unique_ptr<CaseFileReader> reader, const RunOptions& options, std::uint64_t count)
      : reader_(std::move(reader)),
        path_(options.vectors),
        expected_from_file_(options.expected_from_file),
        count_(count) {}

  std::optional<NumberedCase> Next() override {
    VectorCase vector;
    // The count is tested first, so no line beyond the last wanted case is read.
    if (taken_ == count_ || !reader_->Next(vector)) return std::nullopt;
    ++taken_;
    // A case that carries a number keeps it, and 0 means it has none and takes its position: the
    // third case becomes 3, while a report row numbered 17 stays 17.
    NumberedCase numbered{vector.number != 0 ? vector.number : taken_, vector.test_case};
    if (expected_from_file_) {
      numbered.expected_given = true;
      numbered.expected = vector.expected;
      numbered.expected_flags = vector.expected_flags;
    }
    return numbered;
  }

  std::string trouble() const override {
    const std::optional<ReadError> error = reader_->error();
    if (!error) return {};
    return path_ + ":" + std::to_string(error->line) + ": " + error->message;
  }

 private:
  std::unique_ptr<CaseFileReader> reader_;
  std::string path_;
  bool expected_from_file_;
  std::uint64_t count_;
  std::uint64_t taken_ = 0;
};

// The cases of one shard: those whose number is `index` modulo `count`.
class ShardCases : public NumberedCases {
 public:
  // Reducing the index lets the last shard be written as the count itself: 4 of 4 becomes
  // remainder 0 and takes cases 4, 8, 12.
  ShardCases(std::unique_ptr<NumberedCases> all, std::uint64_t index, std::uint64_t count)
      : all_(std::move(all)), index_(index % count), count_(count) {}

  std::optional<NumberedCase> Next() override {
    while (std::optional<NumberedCase> numbered = all_->Next()) {
      if (numbered->number % count_ == index_) return numbered;
    }
    return std::nullopt;
  }
  std::string trouble() const override { return all_->trouble(); }

 private:
  std::unique_ptr<NumberedCases> all_;
  std::uint64_t index_;
  std::uint64_t count_;
};

std::optional<std::string> Sha256Of(const std::string& path, std::string& error) {
  QFile file(QString::fromStdString(path));
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  return hash.result().toHex().toStdString();
}

RunManifest::Identity IdentityOf(const RunOptions& options, std::uint64_t seed) {
  RunManifest::Identity identity;
  identity.seed = seed;
  identity.reading = ReadingName(options.reading);
  // With modes in turn, all of them: a resumed run must hand out the same ones.
  identity.rounding = RoundingName(options.rounding);
  // Starts at 1 because the first name was written from `options.rounding`; a list of three modes
  // gives three names joined by commas.
  for (std::size_t i = 1; i < options.roundings.size(); ++i) {
    identity.rounding += "," + std::string(RoundingName(options.roundings[i]));
  }
  identity.ulps = options.ulps;
  const Platform platform = options.platform.Resolved();
  // When tininess is decided matters only to the flags of an answer.
  if (options.dialect.answers.GivesFlags()) {
    identity.tininess = std::string(TininessName(platform.tininess));
  }
  if (options.vectors.empty()) {
    identity.generator = std::string(GeneratorName(options.generator, options.seed_given));
  }
  identity.vectors = options.vectors;
  identity.expected_from_file = options.expected_from_file;
  for (const Verdict verdict : options.only) identity.only.emplace_back(VerdictName(verdict));
  identity.ops = options.ops;
  identity.platform = ArchitectureName(platform.architecture);
  identity.nan = NaNRuleName(platform.nan);
  identity.min_max = MinMaxName(platform.min_max);
  identity.int_overflow = IntOverflowName(platform.int_overflow);
  identity.exact_conversions = platform.exact_conversions;
  identity.exact_nan = options.exact_nan;
  identity.model_version = kModelVersion;
  return identity;
}

bool InShard(std::uint64_t number, const RunOptions& options) {
  // The same rule as in ShardCases; the two must agree, or the count announced for a shard would
  // differ from the cases it yields.
  return number % options.shard_count == options.shard_index % options.shard_count;
}

// Step 1 of a file's run: every line read once, so that a bad one sends nothing, counting
// the cases of the run and of its shard.
bool CheckVectorFile(const RunOptions& options, RunCases& cases, std::string& error) {
  const std::string& path = options.vectors;
  const std::unique_ptr<CaseFileReader> reader = CaseFileReader::Open(options, error);
  if (!reader) {
    error = path + ": " + error;
    return false;
  }
  // Without a given number of cases the limit is the largest 64-bit value, which in effect means
  // the whole file.
  const std::uint64_t limit = options.cases_given ? options.cases : UINT64_MAX;
  VectorCase vector;
  std::uint64_t taken = 0;
  while (taken < limit && reader->Next(vector)) {
    ++taken;
    // `taken` counts the cases of all shards and `cases.count` those of this one. Ten unnumbered
    // cases in shard 1 of 4 give 10 and 3, for cases 1, 5 and 9.
    if (InShard(vector.number != 0 ? vector.number : taken, options)) ++cases.count;
  }
  if (const std::optional<ReadError> bad = reader->error()) {
    error = path + ":" + std::to_string(bad->line) + ": " + bad->message;
    return false;
  }
  if (!options.only.empty() && !reader->is_report()) {
    error = path + ": --only picks rows of a run's report, and this is none";
    return false;
  }
  // With --only an empty choice is allowed, since a report may have no row with the wanted
  // verdict.
  if (taken == 0 && options.only.empty()) {
    error = path + ": no cases";
    return false;
  }
  if (const std::optional<std::uint64_t> cut = reader->cut_line()) {
    cases.warning =
        path + ":" + std::to_string(*cut) + ": the last row is cut short and is left out";
  }
  // This total also limits the second reading in FileCases, so the run takes no more cases than
  // were checked here.
  cases.identity.cases = taken;
  cases.identity.numbers_from_report = reader->is_report();
  return true;
}

}  // namespace

std::unique_ptr<NumberedCases> GeneratedCasesOf(const RunManifest::Identity& identity) {
  if (!identity.vectors.empty()) return nullptr;
  for (const GeneratorInfo& info : kGenerators) {
    // The name in a manifest depends on whether a seed was given, so both forms are tried for each
    // generator; the one that matches also tells how to make the source.
    for (const bool seed_given : {false, true}) {
      if (GeneratorName(info.generator, seed_given) != identity.generator) continue;
      return std::make_unique<GeneratedCases>(
          MakeCaseSource(info.generator, identity.ops, identity.seed, seed_given), identity.cases);
    }
  }
  // Reached when the manifest names a generator not in the table; the caller gets null, just as
  // for a vector file.
  return nullptr;
}

namespace {

// A vector file that is no regular file (standard input, a pipe, a fifo) can be read only
// once, and a run reads its file three times (checked, hashed, sent): it is copied first
// into a temporary file of no name, which the run reads instead, through
// /proc/self/fd. Nothing, with the reason, when it cannot be copied.
std::shared_ptr<std::FILE> SpoolVectors(const std::string& path, std::string& spooled_path,
                                        std::string& error) {
  std::FILE* from = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (from == nullptr) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  // A shared_ptr calls its deleter even for a null pointer given to it this way, hence the test
  // for a failed tmpfile.
  std::shared_ptr<std::FILE> copy(std::tmpfile(), [](std::FILE* file) {
    if (file != nullptr) std::fclose(file);
  });
  bool copied = copy != nullptr;
  char buffer[1 << 16];
  while (copied) {
    const std::size_t read = std::fread(buffer, 1, sizeof buffer, from);
    if (read == 0) break;
    copied = std::fwrite(buffer, 1, read, copy.get()) == read;
  }
  // fread returns 0 both at the end and on an error, so ferror tells them apart. The flush is
  // needed because the copy is read back through its path, where bytes still in this stream's
  // buffer would be missing.
  copied = copied && std::ferror(from) == 0 && std::fflush(copy.get()) == 0;
  // errno is read before fclose, which could change it.
  if (!copied) error = path + ": " + std::strerror(errno);
  if (from != stdin) std::fclose(from);
  if (!copied) return nullptr;
  // The path works only while the copy is open, so the caller must keep the returned pointer.
  // Opening it gives a new file position at the start, so the copy needs no rewind.
  spooled_path = "/proc/self/fd/" + std::to_string(fileno(copy.get()));
  return copy;
}

// Nothing, with the file named in `error` as it was given rather than as its copy.
std::nullopt_t NamedAsGiven(const RunOptions& given, const RunOptions& read, std::string& error) {
  if (read.vectors != given.vectors) {
    // The search goes on behind the inserted name, so a given name that itself contains the copy's
    // path cannot be replaced without end.
    for (std::size_t at = error.find(read.vectors); at != std::string::npos;
         at = error.find(read.vectors, at + given.vectors.size())) {
      error.replace(at, read.vectors.size(), given.vectors);
    }
  }
  return std::nullopt;
}

bool IsRegularFile(const std::string& path) {
  // With an error code the call does not throw and is false for a missing file, which then goes to
  // SpoolVectors, where fopen supplies the reason.
  std::error_code error;
  return path != "-" && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<RunCases> MakeRunCases(const RunOptions& given, std::uint64_t seed,
                                     std::string& error) {
  RunCases cases;
  // Taken from the options as given, so the manifest names the user's file and not a temporary
  // copy.
  cases.identity = IdentityOf(given, seed);
  // The options as read: the same, but for a vector file read from its copy.
  RunOptions read = given;
  if (!given.vectors.empty() && !IsRegularFile(given.vectors)) {
    cases.spooled = SpoolVectors(given.vectors, read.vectors, error);
    if (!cases.spooled) return std::nullopt;
  }
  const RunOptions& options = read;
  std::unique_ptr<NumberedCases> all;
  if (options.vectors.empty()) {
    std::uint64_t count = options.cases;
    if (const std::optional<std::uint64_t> generated =
            GeneratedCaseCount(options.generator, options.ops)) {
      // Where the generator has a fixed number of cases, a given count can lower it but not raise
      // it: 500 asked of 200 gives 200.
      count = options.cases_given ? std::min(options.cases, *generated) : *generated;
    }
    cases.identity.cases = count;
    const std::uint64_t first = options.shard_index;
    // Counts first, first + shard_count and so on up to count, for an index from 1 to shard_count:
    // 10 cases in shard 3 of 4 give (10 - 3) / 4 + 1 = 2, cases 3 and 7. The test for first >
    // count keeps the unsigned subtraction from wrapping around.
    cases.count = first > count ? 0 : (count - first) / options.shard_count + 1;
    all = std::make_unique<GeneratedCases>(
        MakeCaseSource(options.generator, options.ops, seed, options.seed_given), count);
  } else {
    // The whole file is checked before it is hashed and opened for sending, so a bad line ends the
    // call before there is a source.
    if (!CheckVectorFile(options, cases, error)) return NamedAsGiven(given, read, error);
    const std::optional<std::string> sha256 = Sha256Of(options.vectors, error);
    std::unique_ptr<CaseFileReader> reader;
    if (sha256) reader = CaseFileReader::Open(options, error);
    if (!reader) {
      error = options.vectors + ": " + error;
      return NamedAsGiven(given, read, error);
    }
    cases.identity.vectors_sha256 = *sha256;
    // FileCases gets `given`, so trouble met during the run names the file as the user wrote it,
    // although the reader may be on the copy.
    all = std::make_unique<FileCases>(std::move(reader), given, cases.identity.cases);
  }
  if (options.shard_count == 1) {
    cases.source = std::move(all);
  } else {
    cases.source =
        std::make_unique<ShardCases>(std::move(all), options.shard_index, options.shard_count);
  }
  return cases;
}

}  // namespace fpw
