#pragma once
// Warnings: what the conversion lost, could not resolve or changed, each
// kind with the number of cases and the first of them by name and file line.
// The log shows one line per kind; the command line's report lists them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct NamedLine {
  std::string name;
  std::int32_t line = 0;  // in the file, from 1
};

struct Warning {
  std::string kind;         // a stable English identifier, as the report gives it
  std::int32_t count = 0;   // cases: members, shells, lines of the file, ...
  std::vector<NamedLine> items;  // the first cases (at most kMaxItems)
  static constexpr size_t kMaxItems = 50;

  void Add(std::string_view name, std::int32_t line) {
    AddNamedBy([name] { return std::string(name); }, line);
  }
  // The same, `name()` making the name only for a case that is kept.
  template <class Name>
  void AddNamedBy(Name name, std::int32_t line) {
    ++count;
    if (items.size() < kMaxItems) items.push_back({name(), line});
  }
};

// Gathers warnings by kind, in the order the kinds are listed below.
class Warnings {
 public:
  Warning& operator[](std::string_view kind);
  // Every kind with at least one case, in the order of the list.
  std::vector<Warning> List() const;

 private:
  std::vector<Warning> kinds_;
};

// A kind of warning and its sentence, with %D for the count, as the log
// writes it (Chinese) and in English.
struct WarningSentence {
  std::string_view kind;
  std::string_view chinese;
  std::string_view english;
};
// Every kind, in the order the log and the report list them.
std::span<const WarningSentence> WarningSentences();

// The sentence of a warning's kind with its count, in Chinese.
std::string WarningText(const Warning& warning);

// The log line of a warning: "警告: " and the sentence of its kind with the
// count, then the first three cases, "(W14X99 第 97 行, W24X55 第 103 行, ...)".
std::string WarningLine(const Warning& warning);

}  // namespace corvane
