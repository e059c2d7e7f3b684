// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/document_run.h"

namespace glymora {

// What a warning says was lost, the worst first: the order of the report.
enum class WarningKind { kTextDropped, kFont, kTable, kOther, kNote };
inline constexpr int kWarningKinds = 5;

const char* KindName(WarningKind kind);   // for scripts: "text-dropped", ...
const char* KindTitle(WarningKind kind);  // for people: "text dropped", ...
WarningKind ClassifyWarning(std::string_view message);

// One warning of a document, repeated notes of one kind folded into one.
struct ReportWarning {
  WarningKind Kind = WarningKind::kOther;
  int Line = 0;            // 0: the document as a whole
  std::string LineText;    // the document line as typed, in UTF-8
  std::string Message;     // without "glymora: FILE:LINE: warning: "
  int Count = 1;           // notes folded into this one
  std::vector<int> Lines;  // of the folded notes
  std::string Picture;     // the picture of the line's block, when SnapDir made one
};

struct ReportDocument {
  std::string Document;
  std::string Output;  // the LaTeX file
  std::string Pdf;     // what pdflatex makes of it, beside it
  enum class Status { kConverted, kWarnings, kFailed, kUpToDate } State = Status::kConverted;
  int ExitCode = 0;
  std::string Reason;                   // of a failure
  std::vector<ReportWarning> Warnings;  // the worst first
  int Counts[kWarningKinds] = {};       // warnings of each kind, folded ones counted each
};

// The document's entry from what its run printed (every "glymora: ..." line)
// and its exit code; picturesOf is the SnapDir folder and the pictures' name
// stem, empty without pictures.
ReportDocument MakeReportDocument(const std::string& document, const std::string& output,
                                  int exitCode, bool warned, const std::string& printed,
                                  const std::string& snapDir = "", const std::string& stem = "");

// The same for a run of the command line: its output, and the pictures of
// the SnapDir that its configuration names.
ReportDocument ReportOf(const DocumentRun& run, int exitCode, bool warned,
                        const std::string& printed);

// What a run printed with the repeated notes of one kind folded, as the
// batch prints it: one line, with the count, in place of the first.
std::string FoldPrinted(const std::string& printed);

// The static page (one file, no script) and the same facts as JSON.
// The page's links to pictures are relative to its folder, pageFolder.
std::string ReportHtml(const std::vector<ReportDocument>& documents,
                       const std::string& pageFolder = ".");
std::string ReportJson(const std::vector<ReportDocument>& documents);

// Writes the report, as JSON when the name ends in ".json", else as HTML; a
// failure is reported in one line and gives the system's error number.
int WriteReport(const std::string& path, const std::vector<ReportDocument>& documents);

// The lines of the batch summary that name the documents with warnings, the
// worst first: a few, then where the report lists them all.
std::string WarnedSummary(const std::vector<ReportDocument>& documents,
                          const std::string& reportPath);

}  // namespace glymora
