// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

namespace glymora {

namespace {

// Turns the command line into one Options value. ParseOptions runs getopt_long over the short
// string and the long table, stores values as they come, then takes the remaining words as
// documents; the first error ends it through Misused, with OptionName wording the option at fault.
// The scan lives in getopt's globals (optind, optarg, optopt), so two must not run at once.
// KnownOptions reads the same long table, while the help text is written by hand. The codes here
// start at 256, above any character code, so none clashes with a short letter.
enum LongOnly { kTables = 256, kNoWindow, kEncoding, kStrict, kReport };

// The leading ':' makes a missing value come back as ':' instead of '?', which lets the two errors
// have different messages. A ':' after a letter means that it takes a value.
constexpr const char* kShortOptions = ":hVc:o:d:j:qruv";

// With a null flag, getopt_long returns the last field, so a long form and its letter reach the
// same case. The row of zeros ends the table for getopt_long.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"config", required_argument, nullptr, 'c'},
    {"output", required_argument, nullptr, 'o'},
    {"output-dir", required_argument, nullptr, 'd'},
    {"jobs", required_argument, nullptr, 'j'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"tables", required_argument, nullptr, kTables},
    {"no-window", no_argument, nullptr, kNoWindow},
    {"encoding", required_argument, nullptr, kEncoding},
    {"strict", no_argument, nullptr, kStrict},
    {"report", required_argument, nullptr, kReport},
    {"recursive", no_argument, nullptr, 'r'},
    {"update", no_argument, nullptr, 'u'},
    {nullptr, 0, nullptr, 0},
};

// Starts from fresh Options, so nothing parsed before the error reaches the caller.
Options Misused(std::string message) {
  Options misuse;
  misuse.What = Options::Action::kMisuse;
  misuse.Misuse = std::move(message);
  return misuse;
}

// The name of the option getopt_long stopped at, as the user wrote it: the
// long form when the word it last took is that option's long form.
std::string OptionName(char** argv, int shortName) {
  // The value is cut off: "--jobs=x" gives "--jobs".
  const std::string written = argv[optind - 1];
  const std::string name = written.substr(0, written.find('='));
  if (name.rfind("--", 0) == 0) {
    for (const option& o : kLongOptions) {
      // Inside a group of letters optind has not moved on yet: for "--quiet -xq" the word seen
      // here is "--quiet". Its 'q' is not the 'x' at fault, so the answer becomes "-x".
      if (o.name != nullptr && name == std::string("--") + o.name && o.val == shortName)
        return name;
    }
    // getopt_long leaves 0 for a long name it does not know, so only the written word can name it.
    if (shortName == 0) return name;
  }
  return std::string("-") + static_cast<char>(shortName);
}

}  // namespace

bool HasOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // A lone "-" is no option but an ordinary parameter, as it is for getopt.
    if (argv[i][0] == '-' && argv[i][1] != '\0') return true;
  }
  return false;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  // Silences getopt's own messages; Misuse carries the one line instead.
  opterr = 0;
  optind = 0;  // a fresh scan, also when called again
  for (;;) {
    const int c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    // optarg is null for an option without a value, and a std::string must not be built from null.
    const std::string value = optarg != nullptr ? optarg : "";
    switch (c) {
      // Help and version end the scan at once, so they need no document and later words go
      // unchecked.
      case 'h': options.What = Options::Action::kHelp; return options;
      case 'V': options.What = Options::Action::kVersion; return options;
      case 'c': options.Config = value; break;
      case 'o': options.Output = value; break;
      case 'd': options.OutputDir = value; break;
      case 'q': options.Quiet = true; break;
      case 'r': options.Recursive = true; break;
      case 'u': options.Update = true; break;
      case 'v': options.Verbose = true; break;
      case kNoWindow: options.NoWindow = true; break;
      case kStrict: options.Strict = true; break;
      case kReport:
        // An empty name would look the same as no --report.
        if (value.empty()) return Misused("--report needs a file name");
        options.Report = value;
        break;
      case 'j': {
        char* end = nullptr;
        const long jobs = std::strtol(value.c_str(), &end, 10);
        // The whole word must be a number: "4x" stops at 'x' and is refused. A number too large
        // for long is clamped by strtol and fails the upper bound.
        if (value.empty() || *end != '\0' || jobs < 1 || jobs > 1024) {
          return Misused("--jobs needs a number from 1 to 1024, not '" + value + "'");
        }
        options.Jobs = static_cast<int>(jobs);
        break;
      }
      case kTables:
        if (value == "ask") {
          options.Tables = TableAnswer::kAsk;
        } else if (value == "yes") {
          options.Tables = TableAnswer::kYes;
        } else if (value == "no") {
          options.Tables = TableAnswer::kNo;
        } else {
          return Misused("--tables is ask, yes or no, not '" + value + "'");
        }
        break;
      case kEncoding:
        if (value == "cp866" || value == "utf8") {
          // cp866 stores false, which still differs from an option not given.
          options.Utf8 = value == "utf8";
        } else {
          return Misused("--encoding is cp866 or utf8, not '" + value + "'");
        }
        break;
      case ':': return Misused("option '" + OptionName(argv, optopt) + "' needs a value");
      default: return Misused("unknown option '" + OptionName(argv, optopt) + "'");
    }
  }
  // GNU getopt_long has moved the other words behind the options by now, so documents may stand
  // before or between them.
  for (int i = optind; i < argc; ++i) options.Documents.emplace_back(argv[i]);
  if (options.Documents.empty()) return Misused("no document given");
  if (!options.Output.empty() && !options.OutputDir.empty()) {
    return Misused("--output and --output-dir exclude each other");
  }
  return options;
}

std::vector<KnownOption> KnownOptions() {
  std::vector<KnownOption> names;
  for (const option& o : kLongOptions) {
    if (o.name == nullptr) break;
    // The comparison comes first because strchr converts its argument to char: 256 would become
    // '\0' and match the string's end.
    const bool hasShort = o.val < kTables && std::strchr(kShortOptions, o.val) != nullptr;
    names.push_back(KnownOption{o.name, hasShort ? static_cast<char>(o.val) : '\0'});
  }
  return names;
}

// The raw string ends at the first parenthesis followed by a quote, so the text must not hold that
// pair.
const char* HelpText() {
  return R"(Usage: glymora [OPTION]... DOCUMENT...
       glymora DOCUMENT [CONFIGURATION]
Convert ChiWriter documents (.chi) to LaTeX. Each output is the document's
name up to its first '.' followed by 'TeX', beside the document.

  -c, --config=FILE     read this configuration (it must exist); without -c:
                        Glymora.ini here, beside the document, in
                        $XDG_CONFIG_HOME/glymora, or the installed one
  -o, --output=FILE     write the output of the one document to FILE (- for
                        standard output)
  -d, --output-dir=DIR  write every output into DIR
  -r, --recursive       a folder stands for the .chi files of its subfolders
                        too; under -d their outputs keep the subfolders
  -u, --update          skip a document whose output is newer than the
                        document and its configuration
      --tables=ANSWER   answer the table question: ask, yes or no
      --no-window       never open a window; draw only for SnapDir pictures
      --encoding=CODE   output in cp866 (CR LF) or utf8 (LF)
  -q, --quiet           no memory report, no progress line
  -v, --verbose         say which configuration each document was converted with
      --strict          exit 3 when a warning was given
      --report=FILE     write what each document gave to FILE: a page to open
                        (HTML), or JSON when FILE ends in .json
  -j, --jobs=N          convert up to N documents at once (default: one per CPU
                        the process may run on)
  -h, --help            print this help and exit
  -V, --version         print the version and exit

A DOCUMENT that is a folder stands for its .chi files. With several documents
each is converted on its own, without windows or questions, and a summary
follows on standard error; a file that is no ChiWriter document fails. Without
any option the second parameter is the configuration and further ones are
ignored, unless it is a ChiWriter document: then every parameter is one.

Exit status: 0 converted; 1 refused (the output would replace the document,
or documents would share one); 3 a warning under --strict; 12 out of memory;
64 misuse; 65 no ChiWriter document (several documents); other: the system's
error number of a file that could not be opened, read or written. With several
documents: the worst of theirs.
)";
}

std::string VersionText() { return std::string("glymora ") + GLYMORA_VERSION; }

}  // namespace glymora
