#pragma once
// The 3D view of an imported building with the Windows API: a resizable
// window of its own, owned by the main window, with the story list, the
// standard views, fit and picture buttons, the canvas and a status bar.
// The view's behaviour is the core's (view/viewer.h); the canvas puts its
// pixels on the screen through a DIB section and draws the legend over
// them with GDI, as the Qt window does with QPainter.
#include <windows.h>

#include <memory>

#include "model/building.h"
#include "text/messages.h"
#include "view/viewer.h"

namespace corvane::win32ui {

class ModelViewWindow {
 public:
  // Opens the window, which keeps a copy of the building and deletes itself
  // when closed. Returns null when Windows refuses.
  // Its texts are in the language.
  // Its members and shells are painted by the stream of the elements chosen.
  static ModelViewWindow* Open(HINSTANCE instance, HWND owner, const Building& building, Language language,
                               bool currentElements = false);
  // Every open view of this program paints by the stream of these elements.
  static void ShowElementsInAll(bool currentElements);

 private:
  ModelViewWindow(HINSTANCE instance, const Building& building, Language language, bool currentElements);
  ~ModelViewWindow();
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK CanvasProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleCanvas(UINT message, WPARAM wparam, LPARAM lparam);

  void AddControls();
  void Layout();
  // Paints the model and the legend into the DIB section of the canvas's size.
  void Render();
  void Redraw();
  void Status(const std::wstring& text);
  void SaveAs();
  // A text (made in Chinese) in the window's language.
  std::wstring Say(std::string_view text) const;

  HINSTANCE instance_;
  Building building_;
  Language language_;
  std::wstring hint_;
  std::unique_ptr<view::Viewer> viewer_;
  HWND hwnd_ = nullptr, canvas_ = nullptr, stories_ = nullptr, status_ = nullptr;
  HFONT font_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  view::Colour* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
  POINT last_{}, pressedAt_{};
  int button_ = 0;  // 1 left, 2 right, 3 middle
  bool moved_ = false;
};

}  // namespace corvane::win32ui
