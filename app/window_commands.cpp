#include "app/window_commands.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app/layout.h"
#include "app/settings.h"
#include "reader/import.h"
#include "text/error.h"
#include "writer/export.h"

namespace corvane {

WindowCommands::WindowCommands(WindowPlatform& platform) : platform_(platform) {}

void WindowCommands::ImportFile() {
  const std::optional<std::string> name = platform_.ChooseFileToOpen(layout::kOpenFilter);
  if (!name) return;
  RunCommand([&] {
    // A file that cannot be read leaves the building and the log as they
    // were.
    const Lines lines = LoadLines(*name);
    platform_.ClearLog();
    building_.reset();
    importFailed_ = true;
    building_ = ImportModel(lines, *this);
    importFailed_ = false;
  });
}

void WindowCommands::ExportStream() {
  const std::optional<std::string> name = platform_.ChooseFileToSave(layout::kSaveFilter);
  if (!name) return;
  RunCommand([&] {
    if (importFailed_) throw errors::NothingToExport();
    // Before any import the stream is that of an empty building.
    const Building empty;
    const Building& building = building_ ? *building_ : empty;
    stream_.clear();  // a stream that fails to build leaves none behind
    stream_ = BuildStream(building, *this);
    SaveStream(stream_, *name, *this);
  });
}

void WindowCommands::OpenUserGuide() { platform_.OpenAddress(settings::UserGuideAddress()); }

void WindowCommands::ViewModel() {
  if (building_) platform_.ShowModelView(*building_);
}

void WindowCommands::Append(std::string_view line) { platform_.AppendToLog(line); }

template <class Work>
void WindowCommands::RunCommand(Work&& work) {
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
