// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/document_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "config/ini_reader.h"
#include "core/dos_path.h"
#include "core/file_trust.h"
#include "core/io_error.h"
#include "core/refusal.h"
#include "core/text.h"
#include "core/warning.h"
#include "driver/converter.h"
#include "driver/document_check.h"
#include "driver/exit_codes.h"
#include "output/preamble_sink.h"
#include "preview/console.h"

namespace glymora {

namespace {

constexpr const char* kConfigName = "Glymora.ini";

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The share/glymora folder beside the program's bin folder, so that an
// installation works wherever its prefix lies.
std::string InstalledDataDir() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  const std::string program(self, static_cast<size_t>(length));
  const std::string bin(DirectoryPart(program));
  return bin + "../share/glymora/";
}

}  // namespace

std::string FindConfiguration(std::string_view document, std::vector<std::string>* skipped) {
  // A file that someone else could have put there would choose the
  // preamble and the pictures' folder for the user: it is passed over.
  const auto take = [skipped](const std::string& path) {
    if (!IsFile(path)) return false;
    const std::string why = WhyUntrusted(path);
    if (why.empty()) return true;
    if (skipped != nullptr)
      skipped->push_back(path + ": warning: not read as the configuration: " + why +
                         "; name it with -c to read it");
    return false;
  };
  const std::string here = ResolveDosPath(kConfigName);
  if (take(here)) return here;
  const std::string dir(DirectoryPart(ResolveDosPath(document)));
  if (!dir.empty()) {
    const std::string beside = ResolveDosPath(dir + kConfigName);
    if (take(beside)) return beside;
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string user = xdg != nullptr && xdg[0] == '/'      ? std::string(xdg)
                           : home != nullptr && home[0] != '\0' ? std::string(home) + "/.config"
                                                                : "";
  if (!user.empty() && take(user + "/glymora/" + kConfigName)) {
    return user + "/glymora/" + kConfigName;
  }
  const std::string installed = InstalledDataDir();
  if (!installed.empty() && take(installed + kConfigName)) return installed + kConfigName;
  return "";
}

bool LooksLikeDocument(const std::string& path) {
  // Only a plain file is looked into: a pipe would lose what it gives.
  const std::string found = ResolveDosPath(path);
  if (!IsFile(found)) return false;
  std::FILE* file = std::fopen(found.c_str(), "rb");
  if (file == nullptr) return false;
  char head[4] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return got == sizeof head && std::string_view(head, sizeof head) == "\\1cw";
}

void PlaceFontDir(Settings& settings, std::string_view configPath) {
  std::string dir = settings.FontDir;
  NormalizeName(dir);
  if (dir.empty() || dir[0] == '\\' || dir[0] == '/') return;
  if (IsDirectory(ResolveDosPath(dir))) return;
  const std::string base(DirectoryPart(ResolveDosPath(configPath)));
  if (!base.empty() && IsDirectory(ResolveDosPath(base + dir))) settings.FontBase = base;
}

namespace {

// The configuration file to read, empty for none; then why there is none.
std::string ChooseConfiguration(const DocumentRun& run, std::string& missing) {
  // Read already, by the batch: the name may stand for a descriptor this
  // process does not hold.
  if (run.ConfigText != nullptr) return ResolveDosPath(run.Config);
  if (!run.SearchConfig) {
    // Only looked at: a configuration is opened once, as it may be a pipe,
    // and one that exists but cannot be read ends the run when it is read.
    const std::string found = ResolveDosPath(run.Config);
    struct stat info {};
    if (::stat(found.c_str(), &info) == 0) return found;
    missing = run.Config + ": warning: cannot read the configuration (" + std::strerror(errno) +
              "); the defaults gave no preamble";
    return "";
  }
  std::vector<std::string> skipped;
  std::string found = FindConfiguration(run.Document, &skipped);
  for (const std::string& line : skipped) Warn(line);
  if (found.empty()) {
    missing = run.Document + ": warning: no configuration file found (" + kConfigName +
              " here or beside the document, $XDG_CONFIG_HOME/glymora, the installed "
              "share/glymora); the defaults gave no preamble";
  }
  return found;
}

// The one line that says why the run failed, also for a report.
int Failure(const std::string& message, int code) {
  PrintMessage(message);
  TapMessage("glymora: " + message);
  return code;
}

}  // namespace

std::shared_ptr<const SharedConfiguration> ReadSharedConfiguration(const std::string& text,
                                                                   const std::string& fileName) {
  auto shared = std::make_shared<SharedConfiguration>();
  IniReader reader(TextFileReader::FromMemory(text, fileName));
  HoldWarnings(&shared->Warnings);
  try {
    ReadConfiguration(reader, shared->Config, shared->Preamble);
  } catch (...) {
    HoldWarnings(nullptr);
    throw;
  }
  HoldWarnings(nullptr);
  return shared;
}

std::string OutputOf(const DocumentRun& run) { return OutputPath(run.Document, run.Output); }

int ConvertDocument(const DocumentRun& run) {
  // Said when the run has ended well; a failure's own message is the news.
  std::string missing;
  // A file that is no ChiWriter document would only give its bytes as text,
  // whether it comes alone or in a batch.
  const DocumentCheck check = CheckDocument(ResolveDosPath(run.Document), run.Document);
  if (check.Refused) {
    return Failure(run.Document + ": not a ChiWriter document: " + check.Reason, kExitNotDocument);
  }
  for (const std::string& note : check.Notes) Warn(note);
  try {
    Converter converter(run.Document, run.Output);
    const std::string config = ChooseConfiguration(run, missing);
    if (run.Verbose) {
      PrintMessage(
          run.Document + ": " +
          (config.empty() ? std::string("no configuration") : "configuration '" + config + "'"));
    }
    std::string text;
    if (run.ConfigText != nullptr) {
      converter.RefuseConfigurationAsOutput(config);
      text = *run.ConfigText;
    } else if (!config.empty()) {
      text = converter.LoadConfiguration(config);
    }
    // A pipe that gave nothing looks like a configuration that worked.
    if (!config.empty() && text.empty() && missing.empty()) {
      missing = config + ": warning: the configuration is empty; the defaults gave no preamble";
    }
    if (run.Shared != nullptr) {
      for (const std::string& warning : run.Shared->Warnings) Warn(warning);
      converter.UseConfiguration(run.Shared->Config, run.Shared->Preamble, run.Utf8);
    } else {
      converter.ReadConfiguration(TextFileReader::FromMemory(text, config), run.Utf8);
    }
    Settings& settings = converter.Config.Settings;
    if (run.Tables) settings.Tables = *run.Tables;
    if (!config.empty()) PlaceFontDir(settings, config);
    converter.Unattended = run.Unattended;
    converter.Run();
  } catch (const IoError& error) {
    return Failure(error.what(), error.ErrorNumber());
  } catch (const Refusal& error) {
    return Failure(error.what(), kExitRefused);
  } catch (const std::bad_alloc&) {
    // A block is held whole while it is converted: one too large for the
    // memory there is ends the run with the system's error number.
    return Failure("out of memory", kExitOutOfMemory);
  }
  if (!missing.empty()) Warn(missing);
  return kExitDone;
}

}  // namespace glymora
