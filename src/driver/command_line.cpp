// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/command_line.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/dos_path.h"
#include "core/file_sync.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/warning.h"
#include "driver/archive.h"
#include "driver/batch.h"
#include "driver/converter.h"
#include "driver/document_run.h"
#include "driver/exit_codes.h"
#include "driver/report.h"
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
  if (code != kExitDone) return code;
  if (report) {
    // A closed standard output is a failed write like any other.
    const int error =
        ConsoleWriteLine("Not remouved memory: " + std::to_string(allocated() - startAllocated));
    if (error != 0) return error;
  }
  return strict && WarningCount() > 0 ? kExitStrict : kExitDone;
}

int Misuse(const std::string& message) {
  PrintMessage(message);
  WriteStandardError(std::string(kHelpHint) + "\n");
  return kExitUsage;
}

// Two documents writing one file at once would leave either's text, or both:
// the documents that share an output are refused, the others go on.
void RefuseClashes(std::vector<DocumentRun>& runs) {
  std::map<std::string, std::vector<size_t>> writers;
  for (size_t i = 0; i < runs.size(); ++i) writers[OutputOf(runs[i])].push_back(i);
  for (const auto& [output, group] : writers) {
    if (group.size() < 2) continue;
    std::string names;
    for (size_t k = 0; k < group.size(); ++k) {
      names += k == 0 ? "'" : k + 1 == group.size() ? " and '" : ", '";
      names += runs[group[k]].Document + "'";
    }
    const bool two = group.size() == 2;
    const std::string reason = names + (two ? " would both write '" : " would all write '") +
                               output + (two ? "'; neither is converted" : "'; none is converted");
    for (const size_t k : group) runs[k].Refused = reason;
  }
}

// The CPUs this process may run on, which a container or taskset may make
// fewer than the machine's cores.
int UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<int>(cores > 0 ? cores : 1);
}

}  // namespace

int RunPlainCommandLine(int argc, char** argv, MemoryCounter allocated) {
  // "glymora *.chi" and xargs give documents only: a second parameter that is
  // a ChiWriter document makes every parameter one.
  if (argc >= 3 && LooksLikeDocument(argv[2])) {
    Options options;
    for (int i = 1; i < argc; ++i) options.Documents.emplace_back(argv[i]);
    return RunWithOptions(options, allocated);
  }
  DocumentRun run;
  run.Document = argv[1];
  if (argc == 3) {
    run.Config = argv[2];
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
    case Options::Action::kHelp: std::fputs(HelpText(), stdout); return kExitDone;
    case Options::Action::kVersion: std::puts(VersionText().c_str()); return kExitDone;
    case Options::Action::kMisuse: return Misuse(options.Misuse);
    case Options::Action::kConvert: break;
  }
  std::vector<FoundDocument> found;
  if (options.Recursive) {
    found = FindDocumentsBelow(options.Documents);
  } else {
    for (const std::string& document : ExpandDocuments(options.Documents)) {
      found.push_back({document, ""});
    }
  }
  std::vector<std::string> documents;
  for (const FoundDocument& document : found) documents.push_back(document.Path);
  const bool batch =
      options.Documents.size() > 1 || documents.size() != 1 || documents[0] != options.Documents[0];
  // A batch reads the configuration once and hands every document the same
  // bytes: each reading a pipe for itself, all but the first would find it empty.
  std::shared_ptr<const std::string> configText;
  if (!options.Config.empty()) {
    try {
      TextFileReader file = TextFileReader::Open(ResolveDosPath(options.Config));
      if (batch && !documents.empty()) {
        configText = std::make_shared<const std::string>(file.ReadRest(kConfigurationLimit));
      }
    } catch (const IoError& error) {
      PrintMessage(error.what());
      return error.ErrorNumber();
    }
  }
  // Read once here, the configuration is inherited by every forked
  // conversion; without the memory for it, each reads the bytes itself.
  std::shared_ptr<const SharedConfiguration> shared;
  if (configText != nullptr) {
    try {
      shared = ReadSharedConfiguration(*configText, ResolveDosPath(options.Config));
    } catch (const std::bad_alloc&) {
      shared = nullptr;
    }
  }
  // Folders without documents leave nothing to do: the command line missed.
  if (documents.empty()) return Misuse("no documents to convert");
  if (batch && !options.Output.empty()) {
    return Misuse("--output names the output of one document; use --output-dir for several");
  }
  if (!options.OutputDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(ResolveDosPath(options.OutputDir), error);
    if (error) {
      PrintMessage("cannot create '" + options.OutputDir + "': " + error.message());
      return error.value();
    }
  }
  std::vector<DocumentRun> runs;
  for (const FoundDocument& document : found) {
    DocumentRun run;
    run.Document = document.Path;
    run.Output = options.Output;
    if (!options.OutputDir.empty()) {
      // The subfolders of an archive are mirrored, so that its outputs keep apart.
      const std::string dir = ResolveDosPath(options.OutputDir);
      const std::string mirrored = dir + (dir.back() == '/' ? "" : "/") + document.Subfolder;
      run.Output = OutputPath(document.Path, "", mirrored);
      if (!document.Subfolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(mirrored, error);
      }
    }
    run.Config = options.Config;
    run.ConfigText = configText;
    run.Shared = shared;
    run.SearchConfig = options.Config.empty();
    run.Tables = options.Tables;
    run.Utf8 = options.Utf8;
    run.Unattended = batch;
    run.Verbose = options.Verbose;
    run.UpToDate = options.Update && OutputIsUpToDate(run);
    runs.push_back(run);
  }
  // The LaTeX text on standard output takes the place of the memory report.
  const bool memoryReport = !options.Quiet && options.Output != kStandardOutputName;
  if (!batch && runs[0].UpToDate) {
    if (!options.Quiet) {
      PrintMessage(runs[0].Document + ": '" + OutputOf(runs[0]) +
                   "' is newer than the document and its configuration; not converted again");
    }
    return options.Report.empty() ? 0
                                  : WriteReport(options.Report, {ReportOf(runs[0], 0, false, "")});
  }
  if (!batch && options.Report.empty()) {
    return RunOne(runs[0], !options.NoWindow, memoryReport, options.Strict, allocated);
  }
  if (!batch) {
    std::string printed;
    SetMessageTap(&printed);
    const int before = WarningCount();
    const int code = RunOne(runs[0], !options.NoWindow, memoryReport, options.Strict, allocated);
    SetMessageTap(nullptr);
    const bool warned = WarningCount() > before && (code == 0 || code == kExitStrict);
    const int written = WriteReport(options.Report, {ReportOf(runs[0], code, warned, printed)});
    return code != 0 ? code : written;
  }

  RefuseClashes(runs);
  BatchSettings settings;
  settings.Jobs = options.Jobs > 0 ? options.Jobs : UsableCpus();
  settings.Progress = !options.Quiet && ::isatty(STDERR_FILENO) == 1;
  settings.Strict = options.Strict;
  settings.Report = options.Report;
  const int code = RunBatch(runs, settings);
  // The outputs of a batch skip the sync of each new file: one for them all.
  std::vector<std::string> outputs;
  for (const DocumentRun& run : runs) outputs.push_back(OutputOf(run));
  for (const std::string& folder : SyncFileSystemsOf(outputs)) {
    Warn(folder + ": warning: the outputs in this folder could not be put on the disk");
  }
  if (code == kExitDone && options.Strict && WarningCount() > 0) return kExitStrict;
  return code;
}

}  // namespace glymora
