// corvane-window-texts.exe: a check of the Windows window, run under Wine in
// the Windows stage. Builds the main window hidden, as corvane.exe would
// show it with the user's settings, and prints every text a person reads in
// it, one per line in UTF-8: the caption, then each child window's text,
// the items of a list and the panels of the status bar. The stage compares
// them with the captions of the chosen language.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/win32/main_window.h"
#include "text/arithmetic.h"

namespace {

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

BOOL CALLBACK Collect(HWND child, LPARAM found) {
  auto& texts = *reinterpret_cast<std::vector<std::wstring>*>(found);
  const std::wstring kind = ClassOf(child);
  if (_wcsicmp(kind.c_str(), L"ComboBox") == 0) {
    const auto count = SendMessageW(child, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(static_cast<size_t>(SendMessageW(child, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
      item.resize(static_cast<size_t>(
          SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()))));
      texts.push_back(item);
    }
  } else if (_wcsicmp(kind.c_str(), STATUSCLASSNAMEW) == 0) {
    const auto parts = SendMessageW(child, SB_GETPARTS, 0, 0);
    for (LRESULT i = 0; i < parts; ++i) {
      std::wstring part(LOWORD(SendMessageW(child, SB_GETTEXTLENGTHW, static_cast<WPARAM>(i), 0)) + 1u, L'\0');
      part.resize(LOWORD(SendMessageW(child, SB_GETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(part.data()))));
      texts.push_back(part);
    }
  } else {
    texts.push_back(TextOf(child));
  }
  return TRUE;
}

}  // namespace

int main() {
  corvane::PrepareArithmetic();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  int status = 1;
  {
    corvane::win32ui::MainWindow window(GetModuleHandleW(nullptr));
    if (window.Create(SW_HIDE)) {
      std::vector<std::wstring> texts{TextOf(window.handle())};
      EnumChildWindows(window.handle(), Collect, reinterpret_cast<LPARAM>(&texts));
      for (const std::wstring& text : texts) {
        if (text.empty()) continue;
        const std::string line = corvane::win32ui::Utf8(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
      }
      status = 0;
    }
  }
  std::fflush(stdout);
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
