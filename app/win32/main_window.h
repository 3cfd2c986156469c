#pragma once
// The main window with the Windows API: builds the controls of the form
// (app/layout.h) as child windows, passes the clicks to the window's
// commands (app/form1.h) and gives those commands what they need of the
// platform: the common open and save dialogs, the message box, the shell's
// open action, the log box and the busy cursor. Every text goes through the
// wide-character API, so Chinese captions and file names need no code page.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/form1.h"
#include "app/window_platform.h"

namespace corvane::win32ui {

// UTF-8 to UTF-16 and back; invalid bytes become U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

class MainWindow : private WindowPlatform {
 public:
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window and its controls; false when Windows refuses.
  bool Create(int show);
  HWND handle() const { return hwnd_; }

  // The window's behaviour and state.
  const TForm1& form() const { return form_; }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  // The steps that build the window, top to bottom.
  void AddPictures();
  void AddButtons();
  void AddLabels();
  void AddLog();
  void AddStatusBar();
  void Paint();

  // WindowPlatform.
  std::optional<std::string> ChooseFileToOpen(const FileFilter& filter) override;
  std::optional<std::string> ChooseFileToSave(const FileFilter& filter) override;
  void ShowError(std::string_view caption, std::string_view text) override;
  void OpenAddress(std::string_view address) override;
  void AppendToLog(std::string_view line) override;
  void ClearLog() override;
  void SetBusy(bool busy) override;

  // Runs the open or the save dialog; `last` keeps the name it offers next.
  std::optional<std::string> RunFileDialog(bool save, const FileFilter& filter, std::wstring& last);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND image2_ = nullptr;
  HWND memo1_ = nullptr;
  HFONT font_ = nullptr;
  HBITMAP logo_ = nullptr;
  HBITMAP banner_ = nullptr;
  bool busy_ = false;
  std::wstring openName_;  // OpenDialog1's last file name
  std::wstring saveName_;  // SaveDialog1's last file name
  TForm1 form_;
};

}  // namespace corvane::win32ui
