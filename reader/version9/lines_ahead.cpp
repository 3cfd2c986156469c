#include "reader/version9/lines_ahead.h"

#include <algorithm>

#include "text/tokenizer.h"

namespace corvane::version9 {
namespace {

bool IsReleaseI(std::string_view word) { return word == "TI" || word == "M2I" || word == "M3I"; }
bool IsReleaseJ(std::string_view word) { return word == "M3J" || word == "M2J" || word == "TJ"; }

}  // namespace

void PrepareLine(TableKind kind, std::string_view text, const SplitWords& words, KeywordLine& keywords,
                 PreparedLine& prepared) {
  switch (kind) {
    case TableKind::kSupports: {
      // In one pass over words 1 to 30: the freedoms, the first SPRINGPROP
      // among words 4 to 29, the word after the first DIAPH among 4 to 29.
      static constexpr std::string_view kFreedoms[] = {"UX", "UY", "UZ", "RX", "RY", "RZ"};
      PointAssignWords& point = prepared.point;
      point = {};
      bool diaphragmSeen = false;
      const int last = std::min(words.count, 30);
      for (int k = 1; k <= last; ++k) {
        const std::string_view word = words.words[k];
        if (word.size() == 2) {
          for (size_t f = 0; f < 6; ++f)
            if (word == kFreedoms[f]) point.restrained[f] = true;
        } else if (k >= 4 && k < 30) {
          if (point.springAt == 0 && word == "SPRINGPROP") point.springAt = k;
          if (!diaphragmSeen && word == "DIAPH") {
            diaphragmSeen = true;
            point.diaphragm = WordAfter(words, "DIAPH", k, 30);
          }
        }
      }
      prepared.extras = ScanAssignExtras(words.Assign());
      break;
    }
    case TableKind::kMemberAssigns: {
      // The release words anywhere; what they release: the words after the
      // section's name (word 5) only.
      MemberEnds& ends = prepared.ends;
      ends = {};
      for (int w = 1; w <= words.count; ++w) {
        const std::string_view word = words.words[w];
        if (IsReleaseI(word)) ends.releasedI = true;
        if (IsReleaseJ(word)) ends.releasedJ = true;
        if (w > 5) TakeReleaseWord(word, ends.releasesI, ends.releasesJ);
      }
      [[fallthrough]];
    }
    case TableKind::kAssigns:
      prepared.extras = ScanAssignExtras(words.Assign());
      break;
    case TableKind::kLoads: {
      keywords.Split(text);
      const ParsedObjectLoad load = ParseObjectLoad(keywords, {}, {}, 0);
      prepared.load = {load.type, load.direction, load.pattern, load.value};
      break;
    }
  }
}

LinesAhead::LinesAhead(const Lines& lines, const std::vector<Range>& ranges) : lines_(lines) {
  for (const Range& range : ranges)
    for (size_t first = range.first; first < range.last && range.last <= lines.size(); first += kChunkLines)
      pieces_.push_back({first, std::min(range.last, first + kChunkLines), range.kind, first == range.first});
  if (!pieces_.empty()) thread_ = std::thread([this] { Produce(); });
}

LinesAhead::~LinesAhead() { Stop(); }

void LinesAhead::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

int LinesAhead::CarryOver(std::string_view* words, int count) {
  // As Scanner::SplitLine(line, 30): words up to 30 the line does not
  // reach are emptied, later ones kept from the lines before.
  const int last = filled_ > 30 ? std::max(filled_, count) : count;
  for (int k = count + 1; k <= last; ++k) words[k] = k <= 30 ? std::string_view() : carried_[k];
  for (int k = 31; k <= count; ++k) carried_[k] = words[k];
  filled_ = last;
  return last;
}

void LinesAhead::Fill(Chunk& chunk, const Piece& piece, KeywordLine& keywords) {
  const size_t count = piece.last - piece.first;
  chunk.firstLine = piece.first;
  chunk.lineCount = count;
  chunk.words.clear();
  chunk.starts.clear();
  chunk.spill.clear();
  chunk.prepared.resize(count);
  // Words carried over from lines of earlier chunks move into this one's
  // room: the chunks they were split into are refilled.
  if (piece.opensRange) filled_ = 0;
  if (piece.kind == TableKind::kSupports)
    for (int k = 31; k <= filled_; ++k) carried_[k] = chunk.spill.emplace_back(carried_[k]);
  std::string_view words[41];
  for (size_t l = 0; l < count; ++l) {
    const std::string_view text = lines_[piece.first + l];
    const auto start = static_cast<std::uint32_t>(chunk.words.size());
    chunk.starts.push_back(start);
    int n = SplitWordViews(text, words, chunk.spill);
    if (piece.kind == TableKind::kSupports) n = CarryOver(words, n);
    words[0] = {};
    chunk.words.insert(chunk.words.end(), words, words + n + 1);
    const SplitWords split{chunk.words.data() + start, n};
    PrepareLine(piece.kind, text, split, keywords, chunk.prepared[l]);
  }
  chunk.starts.push_back(static_cast<std::uint32_t>(chunk.words.size()));
}

void LinesAhead::Produce() {
  try {
    KeywordLine keywords;
    for (size_t c = 0; c < pieces_.size(); ++c) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || c < released_ + kRing; });
        if (stop_) return;
      }
      Fill(ring_[c % kRing], pieces_[c], keywords);
      {
        std::lock_guard lock(mutex_);
        produced_ = c + 1;
      }
      changed_.notify_all();
    }
  } catch (...) {
    // Out of memory: the reader reads the lines itself.
    {
      std::lock_guard lock(mutex_);
      failed_ = true;
    }
    changed_.notify_all();
  }
}

bool LinesAhead::Take(size_t index, SplitWords& words, const PreparedLine*& prepared) {
  if (givenUp_) return false;
  if (holding_ && nextLine_ == ring_[current_ % kRing].lineCount) {
    // The chunk before this one goes back; this one's last line stays.
    if (current_ > 0) {
      {
        std::lock_guard lock(mutex_);
        released_ = current_;
      }
      changed_.notify_all();
    }
    holding_ = false;
    ++current_;
    nextLine_ = 0;
  }
  if (!holding_) {
    bool ready = false;
    if (current_ < pieces_.size()) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return produced_ > current_ || failed_; });
      ready = produced_ > current_;
    }
    if (!ready) {
      givenUp_ = true;
      Stop();
      return false;
    }
    holding_ = true;
  }
  const Chunk& chunk = ring_[current_ % kRing];
  if (chunk.firstLine + nextLine_ != index) {
    givenUp_ = true;
    Stop();
    return false;
  }
  const std::uint32_t start = chunk.starts[nextLine_];
  words = {chunk.words.data() + start, static_cast<int>(chunk.starts[nextLine_ + 1] - start) - 1};
  prepared = &chunk.prepared[nextLine_];
  ++nextLine_;
  return true;
}

}  // namespace corvane::version9
