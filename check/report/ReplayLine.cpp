/*
 * Builds the replay text of a run from its manifest by appending to one string in a fixed order.
 * The seed, model, rounding and ulps are written for every run, and the later parts only where the
 * run departs from the defaults.
 */
#include "check/report/ReplayLine.h"

#include "core/model/Platform.h"

namespace fpw {

std::string ReplayLine(const RunManifest& manifest) {
  const RunManifest::Identity& identity = manifest.identity;
  std::string text = "seed=" + std::to_string(identity.seed) + " model=" + identity.reading +
                     " rounding=" + identity.rounding + " ulps=" + std::to_string(identity.ulps);
  // Step 1: the platform, and the choices that differ from its own.
  const Architecture architecture =
      ParseArchitecture(identity.platform).value_or(Architecture::kRiscV);
  // The measure for nan, min_max and int_overflow below: a choice equal to the platform's own is
  // left out. The tininess is not compared with it, but written whenever the manifest has one.
  const Platform base = PlatformOf(architecture);
  if (architecture != Architecture::kRiscV) text += " platform=" + identity.platform;
  if (!identity.tininess.empty()) text += " tininess=" + identity.tininess;
  if (identity.nan != NaNRuleName(base.nan)) text += " nan=" + identity.nan;
  if (identity.min_max != MinMaxName(base.min_max)) text += " min_max=" + identity.min_max;
  if (identity.int_overflow != IntOverflowName(base.int_overflow)) {
    text += " int_overflow=" + identity.int_overflow;
  }
  if (!identity.exact_conversions) text += " no_exact";
  if (identity.exact_nan) text += " nan_bits=exact";
  // Step 2: where the cases come from; the uniform generator goes without saying.
  if (identity.vectors.empty()) {
    if (identity.generator != "uniform") text += " generator=" + identity.generator;
  } else {
    text += " vectors=" + identity.vectors;
    if (identity.expected_from_file) text += " expected=file";
    // The first entry brings the key and the others a comma: fail and no-answer give "
    // only=fail,no-answer".
    for (std::size_t i = 0; i < identity.only.size(); ++i) {
      text += (i == 0 ? " only=" : ",") + identity.only[i];
    }
  }
  // Step 3: the shard.
  if (manifest.shard_count > 1) {
    text += " shard=" + std::to_string(manifest.shard_index) + "/" +
            std::to_string(manifest.shard_count);
  }
  return text;
}

}  // namespace fpw
