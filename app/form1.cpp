#include "app/form1.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/layout.h"
#include "app/settings.h"
#include "reader/import.h"
#include "text/error.h"
#include "writer/export.h"

namespace corvane {

TForm1::TForm1(WindowPlatform& platform) : platform_(platform), converter_(*this) {}

void TForm1::Button1Click() {
  const std::optional<std::string> name = platform_.ChooseFileToOpen(layout::kOpenFilter);
  if (!name) return;
  RunCommand([&] {
    converter_.FileName = *name;
    // A file that cannot be read leaves InList and the log as they were.
    Lines lines = LoadLines(converter_.FileName);
    converter_.InList = std::move(lines);
    ImportE2k(converter_);
  });
}

void TForm1::Button2Click() {
  const std::optional<std::string> name = platform_.ChooseFileToSave(layout::kSaveFilter);
  if (!name) return;
  RunCommand([&] {
    converter_.FileName = *name;
    ExportAnsys(converter_);
  });
}

void TForm1::Image2Click() { platform_.OpenAddress(settings::UserGuideAddress()); }

void TForm1::Clear() { platform_.ClearLog(); }

void TForm1::Append(std::string_view line) { platform_.AppendToLog(line); }

template <class Work>
void TForm1::RunCommand(Work&& work) {
  std::string failure;
  platform_.SetBusy(true);
  try {
    work();
  } catch (const std::bad_alloc&) {
    failure = UserMessage(errors::OutOfMemory().what());
  } catch (const std::exception& error) {
    failure = UserMessage(error.what());
  }
  platform_.SetBusy(false);
  if (!failure.empty()) platform_.ShowError(settings::kApplicationTitle, failure);
}

}  // namespace corvane
