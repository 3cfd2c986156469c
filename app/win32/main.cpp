// corvane.exe: the desktop program on Windows. Sets up the arithmetic, the
// common controls and COM (for the pictures and the shell), shows the main
// window and runs the message loop until it is closed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "app/win32/main_window.h"
#include "text/arithmetic.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  corvane::PrepareArithmetic();
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  int status = 1;
  {
    corvane::win32ui::MainWindow window(instance);
    if (window.Create(show)) {
      MSG message;
      BOOL got;
      while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
        // Tab and Shift+Tab move between the buttons and the log.
        if (window.handle() && IsDialogMessageW(window.handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      status = got == -1 ? 1 : static_cast<int>(message.wParam);
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
