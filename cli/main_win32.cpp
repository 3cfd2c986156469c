// corvane-convert.exe: the command-line tool on Windows. Arguments arrive as
// UTF-16 and are handed on as UTF-8, the form every file name has inside the
// converter. Output is written as bytes, unchanged: the log lines are UTF-8
// and end in LF, exactly as on Linux, whether they go to a file or a pipe. In
// a console window the text is shown through the console's UTF-16 interface
// instead, so that the Chinese lines read correctly whatever the code page.
#include <windows.h>

#include <shellapi.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/convert_main.h"
#include "text/arithmetic.h"

namespace {

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(length - 1));
  return bytes;
}

std::wstring Wide(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text.data(), length);
  return text;
}

// The arguments after the program's name.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8(words[i]));
  LocalFree(words);
  return args;
}

// A stream buffer over a standard handle. Whole lines are passed on at every
// flush; a console gets them as UTF-16, anything else as the bytes written.
class HandleBuffer : public std::streambuf {
 public:
  explicit HandleBuffer(DWORD which) : handle_(GetStdHandle(which)) {
    DWORD mode = 0;
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
  }
  ~HandleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    if (pending_.empty()) return 0;
    bool ok = true;
    if (console_) {
      // Keep an incomplete UTF-8 sequence at the end for the next flush.
      size_t complete = pending_.size();
      size_t back = 0;
      while (back < 4 && back < complete &&
             (static_cast<unsigned char>(pending_[complete - 1 - back]) & 0xC0) == 0x80) {
        ++back;
      }
      if (back < complete) {
        const auto lead = static_cast<unsigned char>(pending_[complete - 1 - back]);
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (need > back + 1) complete -= back + 1;
      }
      const std::wstring text = Wide(pending_.substr(0, complete));
      DWORD written = 0;
      ok = text.empty() ||
           WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      pending_.erase(0, complete);
    } else {
      DWORD written = 0;
      ok = handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE ||
           WriteFile(handle_, pending_.data(), static_cast<DWORD>(pending_.size()), &written, nullptr);
      pending_.clear();
    }
    return ok ? 0 : -1;
  }

 private:
  HANDLE handle_;
  bool console_ = false;
  std::string pending_;
};

}  // namespace

int main() {
  corvane::PrepareArithmetic();
  HandleBuffer out_buffer(STD_OUTPUT_HANDLE), err_buffer(STD_ERROR_HANDLE);
  std::ostream out(&out_buffer), err(&err_buffer);
  const int status = corvane::RunConvert(Arguments(), out, err);
  out.flush();
  err.flush();
  return status;
}
