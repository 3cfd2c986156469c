#pragma once
// Whether a piece of work takes a second thread, by the count its caller
// passes on: 1 keeps it on the calling thread, 2 or more gives it a second
// one, 0 leaves it to the machine (a second thread for large work on a
// machine of more than one core). The result never depends on it.
#include <thread>

namespace corvane {

inline bool UseSecondThread(int threads, bool large) {
  return threads > 1 || (threads == 0 && large && std::thread::hardware_concurrency() > 1);
}

}  // namespace corvane
