#include "check/CaseSourceFactory.h"

#include <QString>

#include "core/UniformCases.h"

namespace fpw {

std::unique_ptr<CaseSource> MakeCaseSource(const RunOptions& options, std::uint64_t seed) {
  // The set's characters are code points, however many bytes each takes in UTF-8.
  return std::make_unique<UniformCases>(seed,
                                        QString::fromStdString(options.ops).toStdU32String());
}

}  // namespace fpw
