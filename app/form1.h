#pragma once
// The main window's behaviour: the converter's state for the life of the
// program and the window's three commands, with no toolkit in sight. A port
// builds the controls (app/layout.h) and calls the commands from their
// click handlers; the commands reach the user through WindowPlatform.
#include "app/window_platform.h"
#include "model/converter.h"

namespace corvane {

class TForm1 : private LogSink {
 public:
  // The platform must outlive the form.
  explicit TForm1(WindowPlatform& platform);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Import: asks for an e2k file, loads its lines into InList and imports
  // them. A cancel changes nothing.
  void Button1Click();
  // Export: asks for a file name, writes the command stream and saves it.
  // A cancel changes nothing.
  void Button2Click();
  // The banner: opens the user guide.
  void Image2Click();

  // InList, OutList, FileName and the model tables, for reading.
  const Converter& converter() const { return converter_; }

 private:
  // The log lines of the import and the export go to the window's log box.
  void Clear() override;
  void Append(std::string_view line) override;

  // Runs one command's work under the busy cursor. An error abandons the
  // rest of the work and is shown in the error box once the cursor is back.
  template <class Work>
  void RunCommand(Work&& work);

  WindowPlatform& platform_;
  Converter converter_;
};

}  // namespace corvane
