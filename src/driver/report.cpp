// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "driver/report.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "config/ini_reader.h"
#include "core/cp866.h"
#include "core/dos_path.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/warning.h"
#include "driver/converter.h"

namespace glymora {

namespace {

// Turns what each conversion run printed into report entries, and those entries into an HTML page,
// a JSON file or a few lines of batch summary. ReportOf finds the output name and picture folder
// of a run and hands them to MakeReportDocument, which splits the printed text into warnings,
// classifies and folds them, and reads the document again to quote the lines they name. The
// writers share Count and WarnedWorstFirst, so page, JSON and summary agree on totals and on
// order. They rely on each entry's warnings being sorted already, as MakeReportDocument leaves
// them. FoldPrinted stands apart: it works on the printed text alone and builds no entries.
constexpr std::string_view kPrefix = "glymora: ";
constexpr std::string_view kWarning = ": warning: ";

// One line a run printed, taken apart.
struct Said {
  std::string File;  // before ":LINE: warning: "; empty for a line that names none
  int Line = 0;
  std::string Message;
  bool Warning = false;  // a "warning:" line, or one that is not the failure
};

Said TakeApart(std::string_view line) {
  Said said;
  if (line.starts_with(kPrefix)) line.remove_prefix(kPrefix.size());
  const size_t warning = line.find(kWarning);
  if (warning == std::string_view::npos) {
    said.Message = std::string(line);
    return said;
  }
  said.Warning = true;
  said.Message = std::string(line.substr(warning + kWarning.size()));
  std::string_view where = line.substr(0, warning);
  // The last colon is taken because a DOS path may hold one after its drive letter. What follows
  // counts as a line number only if it is all digits; otherwise the whole piece stays the file
  // name and Line stays 0.
  const size_t colon = where.rfind(':');
  if (colon != std::string_view::npos && colon + 1 < where.size() &&
      where.substr(colon + 1).find_first_not_of("0123456789") == std::string_view::npos) {
    said.Line = std::stoi(std::string(where.substr(colon + 1)));
    where = where.substr(0, colon);
  }
  said.File = std::string(where);
  return said;
}

// Empty lines are left out, so "a\n\nb" gives two entries, and a last line without a newline is
// still kept. MakeReportDocument counts on this when it takes the last entry as the reason of a
// failure.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) lines.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return lines;
}

// A note that names its subject first, "(12) names no equation ...", folds
// with the others of its kind; the key is what follows the subject.
std::string FoldKey(const std::string& message) {
  if (message.empty() || message[0] != '(') return "";
  const size_t close = message.find(") ");
  return close == std::string::npos ? "" : message.substr(close + 2);
}

std::string LineList(const std::vector<int>& lines, size_t from, size_t most) {
  std::string text;
  for (size_t i = from; i < lines.size() && i < from + most; ++i) {
    text += (i == from ? "" : ", ") + std::to_string(lines[i]);
  }
  if (lines.size() > from + most) text += ", ...";
  return text;
}

// A FIFO or a device was read by its conversion, and reading it again would
// wait for a writer that is gone: only a plain file is read twice.
bool ReadableAgain(const std::string& document) {
  std::error_code error;
  return std::filesystem::is_regular_file(ResolveDosPath(document), error);
}

// The lines of the document up to the last one a warning names, read once:
// each as typed, in UTF-8, and (when asked) the number of the block that
// holds it, as the conversion counts the blocks it draws (0 for a line of
// none: a header, a skipped block). A document that cannot be read gives none.
struct WarnedLines {
  std::vector<std::string> Text;  // line N at N - 1
  std::vector<int> Blocks{0};     // line N at N
};

// Stops after line `last`, so a warning near the top of a long document costs little. With
// `blocks` false, Blocks keeps its single entry for index 0, and the bounds check in
// MakeReportDocument then finds no block for any line.
WarnedLines ReadWarnedLines(const std::string& document, int last, bool blocks) {
  WarnedLines read;
  if (last <= 0 || !ReadableAgain(document)) return read;
  try {
    TextFileReader reader = TextFileReader::Open(ResolveDosPath(document));
    std::string previous;
    std::string current;
    bool inBlock = false;
    bool converted = true;
    int number = 0;
    while (static_cast<int>(read.Text.size()) < last && reader.ReadLine(current)) {
      if (blocks) {
        // The end of a block is tested before the start of one, so a line that closes a block can
        // open the next at once. The order matters for the numbering, which must match the picture
        // files.
        if (inBlock && Converter::BlockEnds(previous, current)) inBlock = false;
        if (!inBlock && Converter::IsTextLine(current, converted)) {
          inBlock = true;
          // Only converted blocks take a number. A skipped block still sets inBlock, so its lines
          // are not mistaken for the start of another block, but they are recorded with 0.
          if (converted) ++number;
        }
        read.Blocks.push_back(inBlock && converted ? number : 0);
        // Copied before the control bytes are blanked below, so BlockEnds compares both lines as
        // they were read.
        previous = current;
      }
      // Control bytes of a damaged copy would be no text on the page.
      for (char& c : current) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      }
      read.Text.push_back(Cp866ToUtf8(current));
    }
  } catch (const IoError&) {
  }
  // After an IoError this returns whatever lines were collected before it, so the report loses
  // some quoted text but is still made.
  return read;
}

}  // namespace

// These names are also CSS classes in ReportHtml, such as .text-dropped, and keys in ReportJson.
// Changing one means changing the style rules there and whatever reads the JSON.
const char* KindName(WarningKind kind) {
  switch (kind) {
    case WarningKind::kTextDropped: return "text-dropped";
    case WarningKind::kFont: return "font";
    case WarningKind::kTable: return "table";
    case WarningKind::kOther: return "other";
    case WarningKind::kNote: return "note";
  }
  return "other";
}

const char* KindTitle(WarningKind kind) {
  switch (kind) {
    case WarningKind::kTextDropped: return "text dropped";
    case WarningKind::kFont: return "font not described";
    case WarningKind::kTable: return "table guessed";
    case WarningKind::kOther: return "other";
    case WarningKind::kNote: return "harmless note";
  }
  return "other";
}

// Works on the wording alone, so a warning that is reworded elsewhere can fall through to kOther.
// The tests run in order and the first match wins: a message with both "dropped" and "table
// question" counts as dropped text.
WarningKind ClassifyWarning(std::string_view message) {
  const auto has = [message](std::string_view piece) {
    return message.find(piece) != std::string_view::npos;
  };
  if (has("dropped") || has("before the end of the document") || has("may be cut off") ||
      has("not text")) {
    return WarningKind::kTextDropped;
  }
  if (has("is not described in the configuration")) return WarningKind::kFont;
  if (has("table question")) return WarningKind::kTable;
  if (has("names no equation")) return WarningKind::kNote;
  return WarningKind::kOther;
}

// Works in a fixed order: take off the failure line, fold the rest, read the document once up to
// the highest line named, add text and pictures, then sort. The printed text must be that of this
// one document, since every line left after the failure becomes a warning, even one without the
// marker.
ReportDocument MakeReportDocument(const std::string& document, const std::string& output,
                                  int exitCode, bool warned, const std::string& printed,
                                  const std::string& snapDir, const std::string& stem) {
  ReportDocument entry;
  entry.Document = document;
  entry.Output = output;
  const size_t dot = output.rfind('.');
  // A dot counts as the start of an extension only when it comes after the last slash: "out/a.TeX"
  // gives "out/a.pdf", but "a.b/c" gives "a.b/c.pdf". Without a slash, npos + 1 wraps to 0 and any
  // dot will do.
  entry.Pdf =
      (dot == std::string::npos || dot < output.rfind('/') + 1 ? output : output.substr(0, dot)) +
      ".pdf";
  entry.ExitCode = exitCode;
  std::vector<std::string> lines = LinesOf(printed);
  // A run with warnings may also end with a nonzero code, so the code alone does not mean failure;
  // `warned` decides.
  const bool failed = exitCode != 0 && !warned;
  if (failed && !lines.empty()) {
    // The last printed line is taken as the reason and removed, so that it is not counted again as
    // a warning. A leading document name is cut off because the page and the JSON show the name
    // beside the reason.
    entry.Reason = TakeApart(lines.back()).Message;
    if (entry.Reason.starts_with(document + ": ")) entry.Reason.erase(0, document.size() + 2);
    lines.pop_back();
  }
  entry.State = failed   ? ReportDocument::Status::kFailed
                : warned ? ReportDocument::Status::kWarnings
                         : ReportDocument::Status::kConverted;
  if (failed && entry.Reason.empty())
    entry.Reason = "failed with exit code " + std::to_string(exitCode);

  // Holds indexes rather than pointers, because entry.Warnings may move its elements as it grows.
  std::map<std::string, size_t> folded;  // fold key to its entry
  int lastLine = 0;
  for (const std::string& line : lines) {
    const Said said = TakeApart(line);
    ReportWarning warning;
    warning.Message = said.Message;
    warning.Kind = ClassifyWarning(said.Message);
    // A line number belongs to the document only when the warning names it.
    if (said.File == document) warning.Line = said.Line;
    warning.Lines.push_back(warning.Line);
    // Counted before folding, so each folded note still adds to its kind. Three notes of one sort
    // give a count of 3 here but a single entry whose Count is 3.
    entry.Counts[static_cast<int>(warning.Kind)]++;
    lastLine = std::max(lastLine, warning.Line);
    const std::string key = FoldKey(said.Message);
    if (!key.empty()) {
      // The size of the list is the index that the push_back below will give this warning. If the
      // key is already there, emplace changes nothing and place points at the first of its sort,
      // which takes over the line number.
      const auto [place, added] = folded.emplace(key, entry.Warnings.size());
      if (!added) {
        ReportWarning& first = entry.Warnings[place->second];
        ++first.Count;
        first.Lines.push_back(warning.Line);
        continue;
      }
    }
    entry.Warnings.push_back(std::move(warning));
  }
  // Block numbers are needed only to find pictures, so they are worked out only when a picture
  // folder is given.
  const WarnedLines read = ReadWarnedLines(document, lastLine, !snapDir.empty());
  const std::vector<std::string>& text = read.Text;
  const std::vector<int>& blocks = read.Blocks;
  for (ReportWarning& warning : entry.Warnings) {
    if (warning.Line > 0 && warning.Line <= static_cast<int>(text.size())) {
      warning.LineText = text[static_cast<size_t>(warning.Line - 1)];
    }
    if (warning.Count > 1) {
      warning.Message += " (" + std::to_string(warning.Count) + " in all, lines " +
                         LineList(warning.Lines, 0, 20) + ")";
    }
    if (warning.Line > 0 && warning.Line < static_cast<int>(blocks.size()) &&
        blocks[static_cast<size_t>(warning.Line)] > 0) {
      char number[16];
      // Must match the names under which the pictures are saved: block 7 of stem "thesis" is
      // looked for as "thesis-block0007.png". Numbers above 9999 simply grow wider, and 16 bytes
      // hold any positive int.
      std::snprintf(number, sizeof number, "%04d", blocks[static_cast<size_t>(warning.Line)]);
      const std::string dir = ResolveDosPath(snapDir);
      const std::string picture =
          dir + (dir.empty() || dir.back() == '/' ? "" : "/") + stem + "-block" + number + ".png";
      std::error_code error;
      // A picture is named only if the file is there, so an empty Picture tells the writers to
      // leave out the link.
      if (std::filesystem::exists(picture, error)) warning.Picture = picture;
    }
  }
  // WarningKind is declared worst first, so comparing the enum values puts the worst on top;
  // FirstLook and WarnedSummary read only the front entry. Equal kind and line keep the printed
  // order. Sorting has to wait until here, as it makes the indexes in `folded` useless.
  std::stable_sort(entry.Warnings.begin(), entry.Warnings.end(),
                   [](const ReportWarning& a, const ReportWarning& b) {
                     if (a.Kind != b.Kind) return a.Kind < b.Kind;
                     return a.Line < b.Line;
                   });
  return entry;
}

namespace {

// The SnapDir that the run's configuration sets (the last one outside the
// preamble), empty for none; only looked at, and never a pipe.
std::string SnapDirOf(const DocumentRun& run) {
  const std::string config =
      run.SearchConfig ? FindConfiguration(run.Document) : ResolveDosPath(run.Config);
  std::error_code error;
  if (config.empty() || !std::filesystem::is_regular_file(config, error)) return "";
  std::string snapDir;
  try {
    IniReader reader(TextFileReader::Open(config));
    bool preamble = false;
    // Reads to the end instead of stopping at the first match, so that a later SnapDir replaces an
    // earlier one. Settings before the first section count as outside the preamble.
    for (IniReader::LineClass line; (line = reader.ReadLine()) != IniReader::kEnd;) {
      if (line == IniReader::kSection) preamble = reader.Section() == "Preamble";
      if (line == IniReader::kSetting && !preamble && reader.Key() == "SnapDir") {
        snapDir = reader.Value();
      }
    }
  } catch (const IoError&) {
  }
  return snapDir;
}

}  // namespace

ReportDocument ReportOf(const DocumentRun& run, int exitCode, bool warned,
                        const std::string& printed) {
  const std::string output = OutputOf(run);
  const std::string snapDir = SnapDirOf(run);
  std::string stem(FilePart(output));
  // "thesis.TeX" gives "thesis". The match is case-sensitive, and a name without ".TeX" is kept
  // whole, because substr with npos takes everything.
  stem = stem.substr(0, stem.rfind(".TeX"));
  if (run.UpToDate) {
    // Nothing was converted, so there is no printed text to take apart; the call only fills in the
    // names. It would leave the state at kConverted, hence the assignment that follows.
    ReportDocument entry = MakeReportDocument(run.Document, output, 0, false, "");
    entry.State = ReportDocument::Status::kUpToDate;
    return entry;
  }
  return MakeReportDocument(run.Document, output, exitCode, warned, printed, snapDir, stem);
}

// A first pass groups line indexes by file and key; a second extends the first line of each group
// and drops the others. The text is rebuilt by index, so the kept lines stay in printed order
// whatever the order of the map.
std::string FoldPrinted(const std::string& printed) {
  const std::vector<std::string> lines = LinesOf(printed);
  std::map<std::string, std::vector<size_t>> groups;  // file and fold key to its lines
  for (size_t i = 0; i < lines.size(); ++i) {
    const Said said = TakeApart(lines[i]);
    const std::string key = said.Warning ? FoldKey(said.Message) : "";
    // A newline can join the two parts without confusion, as a line from LinesOf contains none.
    if (!key.empty()) groups[said.File + "\n" + key].push_back(i);
  }
  std::vector<std::string> out = lines;
  std::vector<bool> dropped(lines.size(), false);
  for (const auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    std::vector<int> numbers;
    for (const size_t i : members) numbers.push_back(TakeApart(lines[i]).Line);
    out[members[0]] += " (and " + std::to_string(members.size() - 1) + " more like it, lines " +
                       LineList(numbers, 1, 10) + ")";
    for (size_t k = 1; k < members.size(); ++k) dropped[members[k]] = true;
  }
  std::string text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (!dropped[i]) text += out[i] + "\n";
  }
  return text;
}

namespace {

// The double quote is replaced too, because the result also goes into attribute values, which the
// page puts in double quotes. Text must pass through here exactly once, or its ampersands would be
// escaped twice.
std::string Escaped(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
  return html;
}

// Serves as CSS class, data-status value and JSON status, so it has to stay in step with the style
// rules in ReportHtml.
const char* StatusName(ReportDocument::Status status) {
  switch (status) {
    case ReportDocument::Status::kConverted: return "converted";
    case ReportDocument::Status::kWarnings: return "warnings";
    case ReportDocument::Status::kFailed: return "failed";
    case ReportDocument::Status::kUpToDate: return "up-to-date";
  }
  return "failed";
}

const char* StatusTitle(ReportDocument::Status status) {
  switch (status) {
    case ReportDocument::Status::kConverted: return "converted";
    case ReportDocument::Status::kWarnings: return "with warnings";
    case ReportDocument::Status::kFailed: return "failed";
    case ReportDocument::Status::kUpToDate: return "up to date";
  }
  return "failed";
}

// The first four count documents, while Kinds counts single warnings by the value of WarningKind.
struct Totals {
  size_t Converted = 0, Warned = 0, Failed = 0, UpToDate = 0;
  int Kinds[kWarningKinds] = {};
};

// The kinds are summed over documents in any state, so warnings printed before a failure are
// included.
Totals Count(const std::vector<ReportDocument>& documents) {
  Totals totals;
  for (const ReportDocument& d : documents) {
    if (d.State == ReportDocument::Status::kConverted) ++totals.Converted;
    if (d.State == ReportDocument::Status::kWarnings) ++totals.Warned;
    if (d.State == ReportDocument::Status::kFailed) ++totals.Failed;
    if (d.State == ReportDocument::Status::kUpToDate) ++totals.UpToDate;
    for (int k = 0; k < kWarningKinds; ++k) totals.Kinds[k] += d.Counts[k];
  }
  return totals;
}

// The documents with warnings, the worst first: by the first kind they
// have, then by how many warnings of it.
std::vector<const ReportDocument*> WarnedWorstFirst(const std::vector<ReportDocument>& documents) {
  std::vector<const ReportDocument*> warned;
  for (const ReportDocument& d : documents) {
    if (d.State == ReportDocument::Status::kWarnings) warned.push_back(&d);
  }
  const auto worst = [](const ReportDocument* d) {
    for (int k = 0; k < kWarningKinds; ++k) {
      if (d->Counts[k] > 0) return k;
    }
    // No warning counted: a rank behind every real kind.
    return kWarningKinds;
  };
  std::stable_sort(warned.begin(), warned.end(),
                   [&worst](const ReportDocument* a, const ReportDocument* b) {
                     const int ka = worst(a), kb = worst(b);
                     if (ka != kb) return ka < kb;
                     // The first test keeps Counts from being read past its end when neither
                     // document has a counted warning; such documents compare as equal.
                     return ka < kWarningKinds && a->Counts[ka] > b->Counts[kb];
                   });
  return warned;
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The line at the top: what to look at first.
std::string FirstLook(const std::vector<ReportDocument>& documents,
                      const std::vector<const ReportDocument*>& warned, const Totals& totals) {
  std::string text;
  if (totals.Failed > 0) {
    // Names the first failure in input order. The link uses i + 1, the same number that ReportHtml
    // gives to the section's id.
    for (size_t i = 0; i < documents.size(); ++i) {
      if (documents[i].State == ReportDocument::Status::kFailed) {
        text = "Look first at the " + Plural(totals.Failed, "document", "documents") +
               " that failed, such as <a href=\"#doc-" + std::to_string(i + 1) + "\">" +
               Escaped(documents[i].Document) + "</a>: " + Escaped(documents[i].Reason);
        break;
      }
    }
  }
  if (!warned.empty() && !warned.front()->Warnings.empty()) {
    const ReportDocument& d = *warned.front();
    // Pointer subtraction gives the position in the input, not in the sorted list. It holds only
    // because `warned` points into this same vector.
    const size_t index = static_cast<size_t>(&d - documents.data());
    const ReportWarning& w = d.Warnings.front();
    text += std::string(text.empty() ? "Look first at " : "; then at ") + "<a href=\"#doc-" +
            std::to_string(index + 1) + "\">" + Escaped(d.Document) + "</a>: " + KindTitle(w.Kind) +
            ", " + Escaped(w.Message);
  }
  if (text.empty()) return "Nothing to look at: every document was converted without a warning.";
  return text + ".";
}

}  // namespace

std::string ReportHtml(const std::vector<ReportDocument>& documents,
                       const std::string& pageFolder) {
  std::error_code error;
  // Made absolute once, so that each picture path below can be compared with it whatever the
  // working directory is.
  const std::filesystem::path base = std::filesystem::absolute(pageFolder, error);
  const Totals totals = Count(documents);
  const std::vector<const ReportDocument*> warned = WarnedWorstFirst(documents);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Glymora report</title>\n<style>\n"
      "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
      "table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.2em .5em;"
      "text-align:left;vertical-align:top}\nth{background:#eee}\n"
      ".failed td.status{background:#f8d0d0}.up-to-date td.status{background:#e4e4f4}.warnings "
      "td.status{background:#fbeec0}"
      ".converted td.status{background:#d6f0d6}\n.first{font-size:1.15em;padding:.5em;"
      "background:#fff6d8;border-left:.3em solid #d9a400}\n"
      "li.warning{margin:.3em 0}.kind{font-weight:bold}.text-dropped .kind{color:#b00000}"
      ".table .kind{color:#8a5a00}.note .kind{color:#666}\n"
      "code{background:#f2f2f2;padding:0 .2em;white-space:pre-wrap}\n"
      "td.count{text-align:right}td.output,td.pdf{white-space:nowrap}td.status{max-width:22em}\n</"
      "style>\n</head>\n<body>\n";
  html += "<h1>Glymora: " + Plural(documents.size(), "document", "documents") + "</h1>\n";
  html += "<p class=\"first\" id=\"first\">" + FirstLook(documents, warned, totals) + "</p>\n";
  html += "<p class=\"summary\" id=\"summary\" data-documents=\"" +
          std::to_string(documents.size()) + "\" data-converted=\"" +
          std::to_string(totals.Converted) + "\" data-warnings=\"" + std::to_string(totals.Warned) +
          "\" data-failed=\"" + std::to_string(totals.Failed) + "\" data-up-to-date=\"" +
          std::to_string(totals.UpToDate) + "\">" + std::to_string(totals.Converted) +
          " converted, " + std::to_string(totals.Warned) + " with warnings, " +
          std::to_string(totals.Failed) + " failed" +
          (totals.UpToDate > 0 ? ", " + std::to_string(totals.UpToDate) + " up to date" : "") + ".";
  for (int k = 0; k < kWarningKinds; ++k) {
    if (totals.Kinds[k] > 0) {
      // The summary sentence ends in a full stop, so a full stop at the end of html means that no
      // kind has been written yet. With 2 font warnings and 1 note this adds " Warnings: 2 font
      // not described, 1 harmless note".
      html += std::string(k == 0 || html.back() == '.' ? " Warnings: " : ", ") +
              std::to_string(totals.Kinds[k]) + " " + KindTitle(static_cast<WarningKind>(k));
    }
  }
  html +=
      "</p>\n<table id=\"documents\">\n<thead><tr><th>Document</th><th>Status</th>"
      "<th>Output</th><th>PDF</th>";
  // One column for each kind in enum order; the rows below run the same loop, which keeps the
  // cells under their headings.
  for (int k = 0; k < kWarningKinds; ++k) {
    html += std::string("<th>") + KindTitle(static_cast<WarningKind>(k)) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < documents.size(); ++i) {
    const ReportDocument& d = documents[i];
    // After a failure the output and PDF cells stay empty, so the page does not point to files
    // that the run may not have made.
    const bool hasOutput = d.State != ReportDocument::Status::kFailed;
    html += "<tr class=\"document " + std::string(StatusName(d.State)) + "\" data-document=\"" +
            Escaped(d.Document) + "\" data-status=\"" + StatusName(d.State) + "\">";
    html += "<td class=\"name\"><a href=\"#doc-" + std::to_string(i + 1) + "\">" +
            Escaped(d.Document) + "</a></td><td class=\"status\">" + StatusTitle(d.State) +
            (d.State == ReportDocument::Status::kFailed ? ": " + Escaped(d.Reason) : "") + "</td>";
    html += "<td class=\"output\">" + (hasOutput ? Escaped(d.Output) : "") +
            "</td><td class=\"pdf\">" + (hasOutput ? Escaped(d.Pdf) : "") + "</td>";
    for (int k = 0; k < kWarningKinds; ++k) {
      html += std::string("<td class=\"count\" data-kind=\"") +
              KindName(static_cast<WarningKind>(k)) + "\">" +
              (d.Counts[k] > 0 ? std::to_string(d.Counts[k]) : "") + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
  for (size_t i = 0; i < documents.size(); ++i) {
    const ReportDocument& d = documents[i];
    // Documents with nothing to tell get a table row but no section. The ids use the position in
    // the whole list, so skipping one does not shift the others.
    if (d.Warnings.empty() && d.State != ReportDocument::Status::kFailed) continue;
    html += "<section class=\"document\" id=\"doc-" + std::to_string(i + 1) +
            "\" data-document=\"" + Escaped(d.Document) + "\">\n<h2>" + Escaped(d.Document) +
            "</h2>\n";
    if (d.State == ReportDocument::Status::kFailed) {
      html += "<p class=\"reason\">Failed (exit code " + std::to_string(d.ExitCode) +
              "): " + Escaped(d.Reason) + "</p>\n";
    }
    if (!d.Warnings.empty()) html += "<ol class=\"warnings\">\n";
    for (const ReportWarning& w : d.Warnings) {
      html += std::string("<li class=\"warning ") + KindName(w.Kind) + "\" data-kind=\"" +
              KindName(w.Kind) + "\" data-line=\"" + std::to_string(w.Line) + "\" data-count=\"" +
              std::to_string(w.Count) + "\"><span class=\"kind\">" + KindTitle(w.Kind) + "</span> ";
      if (w.Line > 0) {
        html += "<span class=\"line\">line " + std::to_string(w.Line) + "</span> ";
      }
      if (!w.LineText.empty()) html += "<code class=\"text\">" + Escaped(w.LineText) + "</code> ";
      html += "<span class=\"message\">" + Escaped(w.Message) + "</span>";
      if (!w.Picture.empty()) {
        // Worked out from the path text alone: with the page in /r, the picture
        // /r/snap/a-block0007.png becomes snap/a-block0007.png. Page and pictures can then be
        // moved together.
        const std::string link =
            std::filesystem::absolute(w.Picture, error).lexically_proximate(base).string();
        html += " <a class=\"picture\" href=\"" + Escaped(link) + "\">the block</a>";
      }
      html += "</li>\n";
    }
    if (!d.Warnings.empty()) html += "</ol>\n";
    html += "</section>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

std::string ReportJson(const std::vector<ReportDocument>& documents) {
  const Totals totals = Count(documents);
  // ordered_json keeps the keys in the order of insertion, so the totals come before the long
  // list.
  nlohmann::ordered_json report;
  report["documents"] = documents.size();
  report["converted"] = totals.Converted;
  report["with_warnings"] = totals.Warned;
  report["failed"] = totals.Failed;
  report["up_to_date"] = totals.UpToDate;
  nlohmann::ordered_json kinds = nlohmann::ordered_json::object();
  for (int k = 0; k < kWarningKinds; ++k) {
    kinds[KindName(static_cast<WarningKind>(k))] = totals.Kinds[k];
  }
  report["warnings"] = kinds;
  // A default value would be JSON null; starting from array() makes an empty list come out as [].
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ReportDocument& d : documents) {
    nlohmann::ordered_json entry;
    entry["document"] = d.Document;
    entry["status"] = StatusName(d.State);
    entry["exit_code"] = d.ExitCode;
    const bool hasOutput = d.State != ReportDocument::Status::kFailed;
    // A default-constructed value is null, so a failed document has both keys with null, and a
    // reader can tell it from an empty name.
    entry["output"] = hasOutput ? nlohmann::ordered_json(d.Output) : nlohmann::ordered_json();
    entry["pdf"] = hasOutput ? nlohmann::ordered_json(d.Pdf) : nlohmann::ordered_json();
    if (!hasOutput) entry["reason"] = d.Reason;
    nlohmann::ordered_json counts = nlohmann::ordered_json::object();
    for (int k = 0; k < kWarningKinds; ++k) {
      counts[KindName(static_cast<WarningKind>(k))] = d.Counts[k];
    }
    entry["counts"] = counts;
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const ReportWarning& w : d.Warnings) {
      nlohmann::ordered_json item;
      item["kind"] = KindName(w.Kind);
      item["line"] = w.Line;
      item["text"] = w.LineText;
      item["message"] = w.Message;
      item["count"] = w.Count;
      item["lines"] = w.Lines;
      if (!w.Picture.empty()) item["picture"] = w.Picture;
      warnings.push_back(item);
    }
    entry["warnings"] = warnings;
    list.push_back(entry);
  }
  report["list"] = list;
  // Bytes that are no UTF-8 (a damaged name) are replaced, not refused.
  return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

int WriteReport(const std::string& path, const std::vector<ReportDocument>& documents) {
  // The length test comes first because size() - 5 would wrap round for a shorter name. The match
  // is case-sensitive.
  const bool json = path.size() >= 5 && path.substr(path.size() - 5) == ".json";
  const std::string folder(DirectoryPart(path));
  const std::string text =
      json ? ReportJson(documents) : ReportHtml(documents, folder.empty() ? "." : folder);
  // Written whole under a temporary name, so that a reader never sees half.
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  int error = file == nullptr ? errno : 0;
  if (file != nullptr) {
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = errno;
    // fclose writes out what is still buffered, so a full disk may show only here. An earlier
    // error is kept, since it is the first cause.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    // The rename replaces an older report in one step. It happens only when all went well, so a
    // failed write leaves the older report as it was.
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) std::remove(temporary.c_str());
  }
  if (error != 0) {
    PrintMessage("cannot write the report '" + path + "': " + std::strerror(error));
  }
  return error;
}

std::string WarnedSummary(const std::vector<ReportDocument>& documents,
                          const std::string& reportPath) {
  constexpr size_t kNamed = 5;
  const std::vector<const ReportDocument*> warned = WarnedWorstFirst(documents);
  // An empty string lets the caller print the result without a check of its own.
  if (warned.empty()) return "";
  std::string text = "  with warnings, the worst first";
  text += reportPath.empty() ? ":\n" : " (all in " + reportPath + "):\n";
  for (size_t i = 0; i < warned.size() && i < kNamed; ++i) {
    const ReportDocument& d = *warned[i];
    text += "    " + d.Document;
    if (!d.Warnings.empty()) text += std::string(": ") + KindTitle(d.Warnings.front().Kind);
    text += "\n";
  }
  if (warned.size() > kNamed) {
    // With 7 such documents, five are named and this line says "and 2 more". The hint about
    // --report appears only when no report was written.
    text += "    and " + std::to_string(warned.size() - kNamed) + " more" +
            (reportPath.empty() ? ", which --report=FILE lists" : "") + "\n";
  }
  return text;
}

}  // namespace glymora
