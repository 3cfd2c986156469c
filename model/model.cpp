#include "model/model.h"

#include <cstdint>
#include <limits>

#include "text/error.h"

namespace corvane {

// A single table larger than this is refused before it is allocated: it
// would not fit beside the rest of a model on the machines the tool runs on.
// The joint table is the one that grows fastest (stories times points), and
// its position index costs about twice the table again: at this size an
// import already needs some 3.5 GiB and minutes.
constexpr unsigned long long kMaxTableBytes = 1ULL << 30;

void CheckTableLength(long long length, size_t record_size) {
  if (length < 0 || length > std::numeric_limits<std::int32_t>::max()) throw errors::RangeCheck();
  if (static_cast<unsigned long long>(length) * record_size > kMaxTableBytes) {
    throw errors::OutOfMemory();
  }
}

}  // namespace corvane
