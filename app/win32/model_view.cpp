#include "app/win32/model_view.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>

#include "app/win32/main_window.h"
#include "app/window_commands.h"
#include "view/png.h"

namespace corvane::win32ui {
namespace {

constexpr wchar_t kClassName[] = L"CorvaneModelView";
constexpr wchar_t kCanvasClassName[] = L"CorvaneModelCanvas";
constexpr const char* kHint =
    "左键拖动: 旋转   右键/中键拖动: 平移   滚轮: 缩放   双击: 全图   T/F/S/I: 俯视/正视/侧视/轴测   单击: 查看构件";
constexpr int kRowHeight = 30;
constexpr int kClickSlop = 2;

enum : int { kStoriesId = 2001, kTopId, kFrontId, kSideId, kIsometricId, kFitId, kSaveId, kCanvasId, kStatusId };

struct Button {
  int id;
  const char* caption;
  char key;
  int width;
};
constexpr Button kButtons[] = {
    {kTopId, "俯视 T", 't', 64},  {kFrontId, "正视 F", 'f', 64},     {kSideId, "侧视 S", 's', 64},
    {kIsometricId, "轴测 I", 'i', 64}, {kFitId, "全图 A", 'a', 64},
};

std::wstring Count(std::int64_t n) {
  std::wstring digits = std::to_wstring(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += L',';
    out += digits[i];
  }
  return out;
}

COLORREF Gdi(view::Colour c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

}  // namespace

ModelViewWindow* ModelViewWindow::Open(HINSTANCE instance, HWND owner, const Building& building,
                                       Language language, bool currentElements) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = Procedure;
    window.hInstance = instance;
    window.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window.lpszClassName = kClassName;
    WNDCLASSEXW canvas = window;
    canvas.style = CS_DBLCLKS;
    canvas.lpfnWndProc = CanvasProcedure;
    canvas.hbrBackground = nullptr;
    canvas.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));  // IDC_CROSS
    canvas.lpszClassName = kCanvasClassName;
    if (!RegisterClassExW(&window) || !RegisterClassExW(&canvas)) return nullptr;
    registered = true;
  }
  auto* self = new ModelViewWindow(instance, building, language, currentElements);
  const std::wstring title =
      self->Say(Utf8(L"查看模型 (3D) — " + Count(static_cast<std::int64_t>(building.members.size())) + L" 杆件, " +
                     Count(static_cast<std::int64_t>(building.shells.size())) + L" 壳"));
  RECT frame{0, 0, 960, 700};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  if (!CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                       CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, instance,
                       self)) {
    delete self;
    return nullptr;
  }
  ShowWindow(self->hwnd_, SW_SHOW);
  UpdateWindow(self->hwnd_);
  SetFocus(self->canvas_);
  return self;
}

ModelViewWindow::ModelViewWindow(HINSTANCE instance, const Building& building, Language language,
                                 bool currentElements)
    : instance_(instance), building_(building), language_(language), hint_(Say(kHint)) {
  viewer_ = std::make_unique<view::Viewer>(building_, 900, 600, ItemsWritten(building_, currentElements));
}

void ModelViewWindow::ShowElementsInAll(bool currentElements) {
  // The views are top-level windows of their own class, owned by the main
  // window, each with its object in its user data.
  for (HWND hwnd = FindWindowExW(nullptr, nullptr, kClassName, nullptr); hwnd;
       hwnd = FindWindowExW(nullptr, hwnd, kClassName, nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) continue;
    auto* self = reinterpret_cast<ModelViewWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) continue;
    self->viewer_->ShowWritten(ItemsWritten(self->building_, currentElements));
    self->Redraw();
  }
}

std::wstring ModelViewWindow::Say(std::string_view text) const { return Wide(Translate(text, language_)); }

ModelViewWindow::~ModelViewWindow() {
  if (memory_) {
    SelectObject(memory_, oldBitmap_);
    DeleteDC(memory_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  if (font_) DeleteObject(font_);
}

LRESULT CALLBACK ModelViewWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ModelViewWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ModelViewWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete self;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return self->Handle(message, wparam, lparam);
}

LRESULT CALLBACK ModelViewWindow::CanvasProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ModelViewWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->canvas_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ModelViewWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->HandleCanvas(message, wparam, lparam);
}

void ModelViewWindow::AddControls() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int id, int width, int height = 24) {
    HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    return h;
  };
  child(L"STATIC", Say("楼层").c_str(), SS_LEFT | SS_CENTERIMAGE, 0, 36);
  stories_ = child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kStoriesId, 140, 300);
  const std::wstring all = Say("全部楼层");
  SendMessageW(stories_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(all.c_str()));
  SendMessageW(stories_, CB_SETITEMDATA, 0, static_cast<LPARAM>(kNone));
  for (auto s = static_cast<std::int32_t>(building_.stories.size()) - 1; s >= 0; --s) {
    const std::wstring name = Wide(building_.stories[static_cast<size_t>(s)].name);
    const auto index = SendMessageW(stories_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(stories_, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(s));
  }
  SendMessageW(stories_, CB_SETCURSEL, 0, 0);
  for (const Button& b : kButtons) child(L"BUTTON", Say(b.caption).c_str(), BS_PUSHBUTTON, b.id, b.width);
  child(L"BUTTON", Say("保存图片 (PNG)…").c_str(), BS_PUSHBUTTON, kSaveId, 130);
  canvas_ = CreateWindowExW(0, kCanvasClassName, L"", WS_CHILD | WS_VISIBLE, 0, kRowHeight, 10, 10, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCanvasId)), instance_, this);
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, hint_.c_str(), WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)), instance_, nullptr);
  SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

void ModelViewWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT bar;
  GetWindowRect(status_, &bar);
  const int statusHeight = bar.bottom - bar.top;
  int x = 6;
  auto place = [&](int id, int width, int height = 24) {
    SetWindowPos(GetDlgItem(hwnd_, id), nullptr, x, 3, width, height, SWP_NOZORDER);
    x += width + 4;
  };
  place(0, 36);
  place(kStoriesId, 140, 300);
  for (const Button& b : kButtons) place(b.id, b.width);
  x = std::max(x + 8, static_cast<int>(client.right) - 136);
  place(kSaveId, 130);
  SetWindowPos(canvas_, nullptr, 0, kRowHeight, client.right,
               std::max(1, static_cast<int>(client.bottom) - kRowHeight - statusHeight), SWP_NOZORDER);
}

void ModelViewWindow::Render() {
  RECT r;
  GetClientRect(canvas_, &r);
  const int width = std::max(1, static_cast<int>(r.right)), height = std::max(1, static_cast<int>(r.bottom));
  if (width != width_ || height != height_ || !bitmap_) {
    if (memory_) {
      SelectObject(memory_, oldBitmap_);
      DeleteDC(memory_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top, as the canvas has them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory_ = CreateCompatibleDC(nullptr);
    oldBitmap_ = SelectObject(memory_, bitmap_);
    pixels_ = static_cast<view::Colour*>(bits);
    width_ = width, height_ = height;
  }
  if (!pixels_) return;
  GdiFlush();
  viewer_->Resize(width_, height_);
  viewer_->Paint({pixels_, width_, height_, width_});

  // The legend, as the Qt window draws it.
  const std::vector<view::LegendEntry> entries = viewer_->Legend();
  HGDIOBJ oldFont = SelectObject(memory_, font_);
  TEXTMETRICW tm;
  GetTextMetricsW(memory_, &tm);
  const int line = tm.tmHeight + 3, swatch = tm.tmHeight - 2;
  int textWidth = 0;
  std::vector<std::wstring> texts;
  for (const view::LegendEntry& e : entries) {
    texts.push_back(Say(e.label) + L"  " + Count(e.count));
    SIZE size;
    GetTextExtentPoint32W(memory_, texts.back().c_str(), static_cast<int>(texts.back().size()), &size);
    textWidth = std::max(textWidth, static_cast<int>(size.cx));
  }
  const RECT box{8, 8, 8 + textWidth + swatch + 22, 8 + line * static_cast<int>(entries.size()) + 10};
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
  HGDIOBJ oldPen = SelectObject(memory_, grey);
  HGDIOBJ oldBrush = SelectObject(memory_, GetStockObject(WHITE_BRUSH));
  Rectangle(memory_, box.left, box.top, box.right, box.bottom);
  SetBkMode(memory_, TRANSPARENT);
  SetTextColor(memory_, RGB(0, 0, 0));
  int y = box.top + 5;
  for (size_t i = 0; i < entries.size(); ++i) {
    HBRUSH fill = CreateSolidBrush(Gdi(entries[i].colour));
    const RECT square{box.left + 6, y + 2, box.left + 6 + swatch, y + swatch};
    FillRect(memory_, &square, fill);
    DeleteObject(fill);
    TextOutW(memory_, box.left + swatch + 12, y + 1, texts[i].c_str(), static_cast<int>(texts[i].size()));
    y += line;
  }
  SelectObject(memory_, oldBrush);
  SelectObject(memory_, oldPen);
  SelectObject(memory_, oldFont);
  DeleteObject(grey);
  GdiFlush();
}

void ModelViewWindow::Redraw() { InvalidateRect(canvas_, nullptr, FALSE); }

void ModelViewWindow::Status(const std::wstring& text) {
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.empty() ? hint_.c_str() : text.c_str()));
}

void ModelViewWindow::SaveAs() {
  wchar_t name[MAX_PATH] = L"model.png";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  // Description, NUL, pattern, NUL, NUL.
  const std::wstring filter = Say("PNG 图片 (*.png)") + std::wstring(L"\0*.png\0", 8);
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = name;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = L"png";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return;
  Render();
  const std::string bytes = view::EncodePng({pixels_, width_, height_, width_});
  FILE* file = _wfopen(name, L"wb");
  const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file && std::fclose(file) != 0) file = nullptr;
  if (!written || !file) {
    const std::wstring text = Say("无法保存图片: " + Utf8(name));
    MessageBoxW(hwnd_, text.c_str(), L"Corvane", MB_OK | MB_ICONERROR);
  }
}

LRESULT ModelViewWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      AddControls();
      Layout();
      return 0;
    case WM_SIZE:
      if (canvas_) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = {560, 300};
      return 0;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam), code = HIWORD(wparam);
      if (id == kStoriesId && code == CBN_SELCHANGE) {
        const auto index = SendMessageW(stories_, CB_GETCURSEL, 0, 0);
        viewer_->ShowStory(static_cast<std::int32_t>(SendMessageW(stories_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)));
        viewer_->Fit();
        Redraw();
        SetFocus(canvas_);
      } else if (id == kSaveId && code == BN_CLICKED) {
        SaveAs();
      } else {
        for (const Button& b : kButtons)
          if (id == b.id && code == BN_CLICKED) {
            viewer_->Key(b.key);
            Redraw();
            SetFocus(canvas_);
          }
      }
      return 0;
    }
    case WM_SETFOCUS:
      SetFocus(canvas_);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT ModelViewWindow::HandleCanvas(UINT message, WPARAM wparam, LPARAM lparam) {
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  auto press = [&](int button) {
    button_ = button;
    last_ = pressedAt_ = at;
    moved_ = false;
    SetCapture(canvas_);
    SetFocus(canvas_);
    return 0;
  };
  auto release = [&](int button) {
    if (button != button_) return 0;
    if (!moved_ && button == 1) Status(Wide(viewer_->DescribeAt(at.x, at.y, language_)));
    button_ = 0;
    ReleaseCapture();
    return 0;
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(canvas_, &paint);
      Render();
      if (memory_) BitBlt(dc, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
      EndPaint(canvas_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: return press(1);
    case WM_RBUTTONDOWN: return press(2);
    case WM_MBUTTONDOWN: return press(3);
    case WM_LBUTTONUP: return release(1);
    case WM_RBUTTONUP: return release(2);
    case WM_MBUTTONUP: return release(3);
    case WM_MOUSEMOVE: {
      if (!button_) return 0;
      if (std::abs(at.x - pressedAt_.x) + std::abs(at.y - pressedAt_.y) > kClickSlop) moved_ = true;
      if (!moved_) return 0;
      viewer_->DragBy(button_ == 1 ? view::Drag::kOrbit : view::Drag::kPan, at.x - last_.x, at.y - last_.y);
      last_ = at;
      Redraw();
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      viewer_->Fit();
      Redraw();
      return 0;
    case WM_MOUSEWHEEL: {
      POINT p = at;  // on the screen
      ScreenToClient(canvas_, &p);
      viewer_->Wheel(GET_WHEEL_DELTA_WPARAM(wparam) / 120.0, p.x, p.y);
      Redraw();
      return 0;
    }
    case WM_CHAR:
      if (wparam < 128 && viewer_->Key(static_cast<char>(wparam))) Redraw();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS;
    default:
      break;
  }
  return DefWindowProcW(canvas_, message, wparam, lparam);
}

}  // namespace corvane::win32ui
