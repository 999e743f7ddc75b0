/*
 * Turns the run-time reading and rounding into template arguments, so that one instance of
 * RoundBinary32Packed does the work, then unpacks its result.
 */
#include "core/model/RoundBinary32.h"

namespace fpw {

ExpectedResult RoundBinary32(const UnroundedResult& value, Reading reading, Rounding rounding,
                             Tininess tininess) {
  // The reading is chosen inside the lambda, once WithRounding has fixed the mode.
  return WithRounding(rounding,
                      [&]<Rounding kRounding>() {
                        return reading == Reading::kIeee
                                   ? RoundBinary32Packed<Reading::kIeee, kRounding>(value, tininess)
                                   : RoundBinary32Packed<Reading::kWorkbench, kRounding>(value,
                                                                                         tininess);
                      })
      .Unpacked();
}

}  // namespace fpw
