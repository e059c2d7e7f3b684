// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/command_line.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "core/dos_path.h"
#include "core/file_sync.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/warning.h"
#include "driver/batch.h"
#include "driver/converter.h"
#include "driver/document_run.h"
#include "preview/console.h"
#include "preview/graphics.h"
#include "preview/keyboard.h"
#include "preview/terminal.h"

namespace glymora {

namespace {

constexpr const char* kSeveral =
    "to convert several documents give an option first: "
    "glymora -c Glymora.ini *.chi";

// One document in this process, with the terminal and a window for the
// questions and the preview.
int RunOne(const DocumentRun& run, bool window, bool report, bool strict, MemoryCounter allocated) {
  const RawTerminal terminal;
  if (window) TheGraphics().AllowWindow(Keys());
  const int64_t startAllocated = allocated();
  const int code = ConvertDocument(run);
  TheGraphics().LeaveGraphics();
  if (code != 0) return code;
  if (report) {
    // A closed standard output is a failed write like any other.
    const int error =
        ConsoleWriteLine("Not remouved memory: " + std::to_string(allocated() - startAllocated));
    if (error != 0) return error;
  }
  return strict && WarningCount() > 0 ? kStrictExit : 0;
}

int Misuse(const std::string& message) {
  ConsoleError("glymora: " + message);
  ConsoleError(kHelpHint);
  return kUsageExit;
}

// Where the document's output goes, as the batch compares them.
std::string OutputOf(const DocumentRun& run) {
  if (!run.Output.empty()) return run.Output;
  return std::string(DirectoryPart(ResolveDosPath(run.Document))) +
         std::string(FilePart(OutputName(run.Document)));
}

}  // namespace

int RunPlainCommandLine(int argc, char** argv, MemoryCounter allocated) {
  DocumentRun run;
  run.Document = argv[1];
  if (argc == 3) {
    run.Config = argv[2];
    if (LooksLikeDocument(run.Config)) {
      Warn(run.Config + ": warning: read as the configuration, but it is a ChiWriter document; " +
           kSeveral);
    }
  } else {
    if (argc > 3) {
      Warn(std::string(argv[2]) + ": warning: ignored with every parameter after it; " + kSeveral);
    }
    run.SearchConfig = true;
  }
  return RunOne(run, true, true, false, allocated);
}

int RunWithOptions(const Options& options, MemoryCounter allocated) {
  switch (options.What) {
    case Options::Action::kHelp: std::fputs(HelpText(), stdout); return 0;
    case Options::Action::kVersion: std::puts(VersionText().c_str()); return 0;
    case Options::Action::kMisuse: return Misuse(options.Misuse);
    case Options::Action::kConvert: break;
  }
  if (!options.Config.empty()) {
    try {
      TextFileReader::Open(ResolveDosPath(options.Config));
    } catch (const IoError& error) {
      ConsoleError(std::string("glymora: ") + error.what());
      return error.ErrorNumber();
    }
  }
  const std::vector<std::string> documents = ExpandDocuments(options.Documents);
  const bool batch =
      options.Documents.size() > 1 || documents.size() != 1 || documents[0] != options.Documents[0];
  if (documents.empty()) {
    ConsoleError("glymora: no documents to convert");
    return ENOENT;
  }
  if (batch && !options.Output.empty()) {
    return Misuse("--output names the output of one document; use --output-dir for several");
  }
  if (!options.OutputDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(ResolveDosPath(options.OutputDir), error);
    if (error) {
      ConsoleError("glymora: cannot create '" + options.OutputDir + "': " + error.message());
      return error.value();
    }
  }
  std::vector<DocumentRun> runs;
  for (const std::string& document : documents) {
    DocumentRun run;
    run.Document = document;
    run.Output = options.Output;
    if (!options.OutputDir.empty()) {
      const std::string dir = ResolveDosPath(options.OutputDir);
      run.Output =
          dir + (dir.back() == '/' ? "" : "/") + std::string(FilePart(OutputName(document)));
    }
    run.Config = options.Config;
    run.SearchConfig = options.Config.empty();
    run.Tables = options.Tables;
    run.Utf8 = options.Utf8;
    run.Unattended = batch;
    runs.push_back(run);
  }
  if (!batch) return RunOne(runs[0], !options.NoWindow, !options.Quiet, options.Strict, allocated);

  // Two documents writing one file at once would leave either's text, or both.
  std::map<std::string, std::string> writers;
  for (const DocumentRun& run : runs) {
    const auto [place, added] = writers.emplace(OutputOf(run), run.Document);
    if (!added) {
      return Misuse("'" + place->second + "' and '" + run.Document + "' would both write '" +
                    place->first + "'");
    }
  }
  BatchSettings settings;
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  settings.Jobs = options.Jobs > 0 ? options.Jobs : static_cast<int>(cores > 0 ? cores : 1);
  settings.Progress = !options.Quiet && ::isatty(STDERR_FILENO) == 1;
  settings.Strict = options.Strict;
  const int code = RunBatch(runs, settings);
  // The outputs of a batch skip the sync of each new file: one for them all.
  std::vector<std::string> outputs;
  for (const auto& [output, document] : writers) outputs.push_back(output);
  for (const std::string& folder : SyncFileSystemsOf(outputs)) {
    Warn(folder + ": warning: the outputs in this folder could not be put on the disk");
  }
  if (code == 0 && options.Strict && WarningCount() > 0) return kStrictExit;
  return code;
}

}  // namespace glymora
