/*
 * Stores a run's settings, progress and counts as JSON next to its report, reads them back, and
 * lists how two such records differ. WriteManifest lays the identity flat in the root object and
 * nests the dialect and the counts; ReadManifest undoes this, and takes a file for a manifest only
 * if its format mark, seed and shard hold up. Each key is written in one function and read in
 * another, so the two must change together. The difference functions label each field mostly by
 * its command-line option, for messages to a person.
 */
#include "check/report/RunManifest.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>

#include "check/report/WholeFile.h"
#include "core/model/Operation.h"
#include "core/model/Rounding.h"

namespace fpw {
namespace {

// ReadManifest compares this text exactly, so changing it would make the manifests already on disk
// unreadable.
constexpr char kFormat[] = "fpu-check run manifest";

QJsonArray Strings(const std::vector<std::string>& items) {
  QJsonArray array;
  for (const std::string& item : items) array.append(QString::fromStdString(item));
  return array;
}

// A missing key or a value that is not an array gives an empty list, and an item that is not a
// string becomes an empty one.
std::vector<std::string> StringsOf(const QJsonValue& value) {
  std::vector<std::string> items;
  for (const QJsonValue& item : value.toArray()) items.push_back(item.toString().toStdString());
  return items;
}

// A missing key and a value that is not a string both give "", so a caller that must tell missing
// from empty has to ask contains() first.
std::string StringOf(const QJsonObject& object, const char* key) {
  return object.value(key).toString().toStdString();
}

// Counts go as JSON numbers, exact up to 2^53; the seed, which takes all 64 bits, as text.
std::uint64_t CountOf(const QJsonObject& object, const char* key) {
  return static_cast<std::uint64_t>(object.value(key).toInteger());
}

QJsonObject IdentityJson(const RunManifest::Identity& identity) {
  QJsonObject object;
  object["seed"] = QString::number(identity.seed);
  object["reading"] = QString::fromStdString(identity.reading);
  object["rounding"] = QString::fromStdString(identity.rounding);
  object["ulps"] = static_cast<qint64>(identity.ulps);
  // Left out when empty, which reads back the same, since StringOf gives "" for a missing key.
  if (!identity.tininess.empty()) object["tininess"] = QString::fromStdString(identity.tininess);
  // The cases come either from a generator or from a vector file, and only the keys of that source
  // are written. On reading, the other source's strings are empty, and empty `vectors` is what
  // marks a generated run.
  if (identity.vectors.empty()) {
    object["generator"] = QString::fromStdString(identity.generator);
  } else {
    object["vectors"] = QString::fromStdString(identity.vectors);
    object["vectors_sha256"] = QString::fromStdString(identity.vectors_sha256);
    object["expected"] = identity.expected_from_file ? "file" : "model";
    object["only"] = Strings(identity.only);
  }
  object["ops"] = QString::fromStdString(identity.ops);
  object["platform"] = QString::fromStdString(identity.platform);
  object["nan"] = QString::fromStdString(identity.nan);
  object["min_max"] = QString::fromStdString(identity.min_max);
  object["int_overflow"] = QString::fromStdString(identity.int_overflow);
  object["exact_conversions"] = identity.exact_conversions;
  object["nan_bits"] = identity.exact_nan ? "exact" : "any";
  object["model_version"] = identity.model_version;
  object["cases"] = static_cast<qint64>(identity.cases);
  object["numbers"] = identity.numbers_from_report ? "report" : "ordinal";
  return object;
}

// Only the seed can make this fail. The other fields fall back to a default or an empty value, so
// that manifests with fewer keys still read.
std::optional<RunManifest::Identity> IdentityOf(const QJsonObject& object) {
  RunManifest::Identity identity;
  const std::string seed = StringOf(object, "seed");
  const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), identity.seed);
  // from_chars stops at the first character it cannot use, so the end is checked too: "12x" parses
  // as 12 but is refused. A number beyond 64 bits sets the error, and a sign or leading space is
  // refused as well.
  if (seed.empty() || error != std::errc() || end != seed.data() + seed.size()) {
    return std::nullopt;
  }
  identity.reading = StringOf(object, "reading");
  identity.rounding = StringOf(object, "rounding");
  identity.ulps = static_cast<std::uint32_t>(object.value("ulps").toInteger());
  identity.tininess = StringOf(object, "tininess");
  identity.generator = StringOf(object, "generator");
  identity.vectors = StringOf(object, "vectors");
  identity.vectors_sha256 = StringOf(object, "vectors_sha256");
  // Anything but "file", a missing key included, means the model gave the expected results.
  identity.expected_from_file = StringOf(object, "expected") == "file";
  identity.only = StringsOf(object.value("only"));
  identity.ops = StringOf(object, "ops");
  // Manifests written before conversions were tested lack it.
  if (object.contains("int_overflow")) identity.int_overflow = StringOf(object, "int_overflow");
  // These keys are taken as a group: without "platform" the struct's own defaults stay, where
  // StringOf would overwrite them with empty strings.
  if (object.contains("platform")) {
    identity.platform = StringOf(object, "platform");
    identity.nan = StringOf(object, "nan");
    identity.min_max = StringOf(object, "min_max");
    identity.exact_conversions = object.value("exact_conversions").toBool(true);
    identity.exact_nan = StringOf(object, "nan_bits") == "exact";
  }
  // A manifest without the key counts as version 1, which IdentityDifferences may then compare
  // with a later one.
  identity.model_version = object.value("model_version").toInt(1);
  identity.cases = CountOf(object, "cases");
  identity.numbers_from_report = StringOf(object, "numbers") == "report";
  return identity;
}

QJsonObject DialectJson(const RunManifest::Dialect& dialect) {
  QJsonObject object;
  object["send"] = QString::fromStdString(dialect.send);
  object["op_names"] = Strings(dialect.op_names);
  object["rm_names"] = Strings(dialect.rm_names);
  object["answer"] = QString::fromStdString(dialect.answer);
  object["flag_names"] = QString::fromStdString(dialect.flag_names);
  return object;
}

// A manifest from before the dialect was kept reads as the default dialect.
RunManifest::Dialect DialectOf(const QJsonObject& object) {
  RunManifest::Dialect dialect;
  // With no dialect object in the file, `object` is empty and every field here comes out as an
  // empty string or list.
  dialect.send = StringOf(object, "send");
  dialect.op_names = StringsOf(object.value("op_names"));
  dialect.rm_names = StringsOf(object.value("rm_names"));
  dialect.answer = StringOf(object, "answer");
  dialect.flag_names = StringOf(object, "flag_names");
  return dialect;
}

// Joins for display and comparison: "add" and "mul" give "add,mul". An empty list gives "none", so
// that a message always has a word to show.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text.empty() ? "none" : text;
}

// "--seed: 4 in the report, 5 given", when `was` and `now` differ.
void AddDifference(const char* option, const std::string& was, const std::string& first_name,
                   const std::string& now, const std::string& second_name,
                   std::vector<std::string>& differences) {
  // Equal values add nothing, so callers can pass every field without testing it first.
  if (was == now) return;
  // The word "in" goes before every name except "given", so that the message reads as "4 in the
  // report, 5 given".
  differences.push_back(std::string(option) + ": " + (was.empty() ? "none" : was) + " " +
                        (first_name == "given" ? "" : "in ") + first_name + ", " +
                        (now.empty() ? "none" : now) + " " + (second_name == "given" ? "" : "in ") +
                        second_name);
}

// Whether a run's expected results are among those the model's version 2 changed: round to
// odd to integers (rint, f2i, f2u), which version 1 took toward zero. Cases from a file may
// be of any operation.
bool OddToIntegers(const RunManifest::Identity& identity) {
  // Compares whole names between commas, so a name that is only part of a longer one does not
  // match. For "f2i" in "add,f2i" the first round compares "add" and drops it with its comma, and
  // the second finds the match.
  const auto names = [](std::string_view list, std::string_view name) {
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      if (list.substr(0, comma) == name) return true;
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
    return false;
  };
  const auto named = [&](Operation operation) {
    return names(identity.ops, InfoOf(operation).name);
  };
  // The rounding may list several modes in turn; round to odd anywhere among them is enough.
  if (!names(identity.rounding, RoundingName(Rounding::kOdd))) return false;
  return !identity.vectors.empty() || named(Operation::kRint) || named(Operation::kF2i) ||
         named(Operation::kF2u);
}

}  // namespace

// The suffix is added to the full name and replaces nothing: "run.csv" gives "run.csv.json".
std::string ManifestPath(const std::string& report) { return report + ".json"; }

std::string ManifestTime() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

bool WriteManifest(const std::string& path, const RunManifest& manifest, std::string& error) {
  // The identity's object is the root itself, so a key added below must not repeat one from
  // IdentityJson: it would overwrite it. That is why "version" and "model_version" are separate
  // names.
  QJsonObject object = IdentityJson(manifest.identity);
  object["format"] = kFormat;
  object["dialect"] = DialectJson(manifest.dialect);
  object["version"] = QString::fromStdString(manifest.version);
  object["command_line"] = Strings(manifest.command_line);
  // The index counts from 1, so the second of four shards is "2/4"; ReadManifest refuses an index
  // of 0.
  object["shard"] = QString("%1/%2").arg(manifest.shard_index).arg(manifest.shard_count);
  object["ports"] = Strings(manifest.ports);
  object["baud"] = manifest.baud;
  object["in_flight"] = manifest.in_flight;
  object["timeout_ms"] = manifest.timeout_ms;
  object["host"] = QString::fromStdString(manifest.host);
  object["pid"] = static_cast<qint64>(manifest.pid);
  object["started"] = QString::fromStdString(manifest.started);
  object["ended"] = QString::fromStdString(manifest.ended);
  object["state"] = QString::fromStdString(manifest.state);
  QJsonObject counts;
  counts["done"] = static_cast<qint64>(manifest.done);
  counts["failures"] = static_cast<qint64>(manifest.failures);
  // Verdicts share this object with "done" and "failures", so no verdict may take either name: it
  // would overwrite the total here and be skipped on reading.
  for (const auto& [verdict, count] : manifest.verdicts) {
    counts[QString::fromStdString(verdict)] = static_cast<qint64>(count);
  }
  object["counts"] = counts;

  return ReplaceFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString(),
                     error);
}

// `error` is set only where nothing is returned; after a success it holds whatever the caller had
// in it.
std::optional<RunManifest> ReadManifest(const std::string& path, std::string& error) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  // A manifest is a few hundred bytes; anything far larger is some other file.
  constexpr qint64 kMaxManifestBytes = 1 << 20;
  QJsonParseError parse_error;
  const QJsonDocument document =
      QJsonDocument::fromJson(file.read(kMaxManifestBytes), &parse_error);
  // A document that did not parse, or whose top is not an object, gives an empty object here.
  const QJsonObject object = document.object();
  std::optional<RunManifest::Identity> identity;
  // The format mark is checked before the identity, so that some other JSON file that happens to
  // have a "seed" is not taken for a manifest.
  if (parse_error.error == QJsonParseError::NoError && object.value("format") == kFormat) {
    identity = IdentityOf(object);
  }
  if (!identity) {
    error = "not a run manifest";
    return std::nullopt;
  }
  RunManifest manifest;
  manifest.identity = *identity;
  manifest.dialect = DialectOf(object.value("dialect").toObject());
  manifest.version = StringOf(object, "version");
  manifest.command_line = StringsOf(object.value("command_line"));
  const QStringList shard = object.value("shard").toString().split('/');
  // Text that does not split in two leaves the struct's defaults for the check below. A part that
  // is not a number becomes 0, which the check refuses.
  if (shard.size() == 2) {
    manifest.shard_index = shard[0].toULongLong();
    manifest.shard_count = shard[1].toULongLong();
  }
  // The index must lie in 1 to the count: "4/4" is accepted, "0/4" and "5/4" are not.
  if (manifest.shard_count == 0 || manifest.shard_index == 0 ||
      manifest.shard_index > manifest.shard_count) {
    error = "not a run manifest: shard '" + object.value("shard").toString().toStdString() + "'";
    return std::nullopt;
  }
  manifest.ports = StringsOf(object.value("ports"));
  manifest.baud = object.value("baud").toInt();
  manifest.in_flight = object.value("in_flight").toInt();
  manifest.timeout_ms = object.value("timeout_ms").toInt();
  manifest.host = StringOf(object, "host");
  manifest.pid = object.value("pid").toInteger();
  manifest.started = StringOf(object, "started");
  manifest.ended = StringOf(object, "ended");
  manifest.state = StringOf(object, "state");
  const QJsonObject counts = object.value("counts").toObject();
  manifest.done = CountOf(counts, "done");
  manifest.failures = CountOf(counts, "failures");
  // Every key besides the two totals is taken as a verdict by its name, without looking it up in
  // kVerdictTable, so names this program does not know are kept too.
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (it.key() != "done" && it.key() != "failures") {
      manifest.verdicts[it.key().toStdString()] = static_cast<std::uint64_t>(it->toInteger());
    }
  }
  return manifest;
}

// `first_name` and `second_name` say in the messages where each side comes from. An empty list
// means that no field compared here differs.
std::vector<std::string> IdentityDifferences(const RunManifest::Identity& report,
                                             const std::string& first_name,
                                             const RunManifest::Identity& given,
                                             const std::string& second_name) {
  std::vector<std::string> differences;
  const auto differ = [&](const char* option, const std::string& was, const std::string& now) {
    AddDifference(option, was, first_name, now, second_name, differences);
  };
  // The seed chooses nothing among the cases of a vector file, and a vector file is the
  // same wherever it is when its hash is.
  const bool vectors = !report.vectors.empty() && !given.vectors.empty();
  // Two empty hashes are equal but prove nothing, so a hash must be present before it can stand in
  // for the path.
  const bool same_vectors =
      vectors && !report.vectors_sha256.empty() && report.vectors_sha256 == given.vectors_sha256;
  if (!vectors) differ("--seed", std::to_string(report.seed), std::to_string(given.seed));
  differ("--model", report.reading, given.reading);
  differ("--rounding", report.rounding, given.rounding);
  differ("--ulps", std::to_string(report.ulps), std::to_string(given.ulps));
  differ("--tininess", report.tininess, given.tininess);
  differ("--generator", report.generator, given.generator);
  if (!same_vectors) differ("--vectors", report.vectors, given.vectors);
  // Equal paths give no message from differ, so a file whose content changed under the same name
  // is reported here. Different paths are reported above, so a file never gets both messages.
  if (report.vectors == given.vectors && report.vectors_sha256 != given.vectors_sha256) {
    differences.push_back("--vectors: " + report.vectors + " has changed (its SHA-256 differs)");
  }
  differ("--expected", report.expected_from_file ? "file" : "model",
         given.expected_from_file ? "file" : "model");
  differ("--only", Joined(report.only), Joined(given.only));
  differ("--ops", report.ops, given.ops);
  differ("--platform", report.platform, given.platform);
  differ("--nan", report.nan, given.nan);
  differ("--min-max", report.min_max, given.min_max);
  differ("--int-overflow", report.int_overflow, given.int_overflow);
  // The option is the negative of the field, so the words are swapped: exact conversions being on
  // shows as "no" for --no-exact.
  differ("--no-exact", report.exact_conversions ? "no" : "yes",
         given.exact_conversions ? "no" : "yes");
  differ("--nan-bits", report.exact_nan ? "exact" : "any", given.exact_nan ? "exact" : "any");
  // A different model version matters only if it changed the expected results of either run; for
  // other runs it is not a difference, and their reports stay comparable.
  if (OddToIntegers(report) || OddToIntegers(given)) {
    differ("model version", std::to_string(report.model_version),
           std::to_string(given.model_version));
  }
  differ("--cases", std::to_string(report.cases), std::to_string(given.cases));
  return differences;
}

// Follows the same pattern as IdentityDifferences, for the dialect's fields.
std::vector<std::string> DialectDifferences(const RunManifest::Dialect& report,
                                            const std::string& first_name,
                                            const RunManifest::Dialect& given,
                                            const std::string& second_name) {
  std::vector<std::string> differences;
  const auto differ = [&](const char* option, const std::string& was, const std::string& now) {
    AddDifference(option, was, first_name, now, second_name, differences);
  };
  differ("--send", report.send, given.send);
  // The lists are compared as joined text, so the same names in another order count as a
  // difference.
  differ("--op-name", Joined(report.op_names), Joined(given.op_names));
  differ("--rm-name", Joined(report.rm_names), Joined(given.rm_names));
  differ("--answer", report.answer, given.answer);
  differ("--flag-names", report.flag_names, given.flag_names);
  return differences;
}

void SetCounts(const RunTally& tally, RunManifest& manifest) {
  manifest.done = tally.done();
  manifest.failures = tally.failures();
  // Cleared first because the loop only sets the names in kVerdictTable; others, such as those
  // read from an earlier manifest, would stay behind.
  manifest.verdicts.clear();
  // One index serves both the table and by_verdict, so the two must keep the same order. Verdicts
  // that never occurred are entered too, with a count of 0.
  for (std::size_t verdict = 0; verdict < kVerdictTable.size(); ++verdict) {
    manifest.verdicts[std::string(kVerdictTable[verdict].name)] = tally.total().by_verdict[verdict];
  }
}

}  // namespace fpw
