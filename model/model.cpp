#include "model/model.h"

#include <cstdint>
#include <limits>

#include "text/error.h"

namespace corvane {

// A single table larger than this is refused before it is allocated: it
// would not fit beside the rest of a model on the machines the tool runs on.
constexpr unsigned long long kMaxTableBytes = 4ULL << 30;

void CheckTableLength(long long length, size_t record_size) {
  if (length < 0 || length > std::numeric_limits<std::int32_t>::max()) throw errors::RangeCheck();
  if (static_cast<unsigned long long>(length) * record_size > kMaxTableBytes) {
    throw errors::OutOfMemory();
  }
}

}  // namespace corvane
