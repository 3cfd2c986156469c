#pragma once
// A platform for the window's commands without any window: the file dialogs
// answer from a queue, and every call is written down, in order, as one line
// of a transcript; the log box is a list of lines.
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_platform.h"
#include "model/building.h"
#include "text/lines.h"

namespace corvane::testing {

class FakePlatform : public WindowPlatform {
 public:
  // What the next file dialogs answer: a file name, or nothing for a cancel.
  std::deque<std::optional<std::string>> answers;
  // "open DESCRIPTION|PATTERN", "save ...", "busy", "idle", "clear log",
  // "error CAPTION|TEXT", "address ADDRESS", "view N members".
  std::vector<std::string> transcript;
  Lines log;

  std::optional<std::string> ChooseFileToOpen(const FileFilter& filter) override {
    return Answer("open ", filter);
  }
  std::optional<std::string> ChooseFileToSave(const FileFilter& filter) override {
    return Answer("save ", filter);
  }
  void ShowError(std::string_view caption, std::string_view text) override {
    Note("error ", caption, "|", text);
  }
  void OpenAddress(std::string_view address) override { Note("address ", address); }
  void AppendToLog(std::string_view line) override { log.emplace_back(line); }
  void ClearLog() override {
    log.clear();
    Note("clear log");
  }
  void SetBusy(bool busy) override { Note(busy ? "busy" : "idle"); }
  void ShowModelView(const Building& building) override {
    Note("view ", std::to_string(building.members.size()), " members");
  }

 private:
  template <class... Pieces>
  void Note(Pieces... pieces) {
    std::string line;
    (line.append(std::string_view(pieces)), ...);
    transcript.push_back(line);
  }
  std::optional<std::string> Answer(const char* dialog, const FileFilter& filter) {
    Note(dialog, filter.description, "|", filter.pattern);
    if (answers.empty()) {
      transcript.push_back("(no answer left for this dialog)");
      return std::nullopt;
    }
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace corvane::testing
