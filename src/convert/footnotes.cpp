// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// A footnote reference: the marker cell of the footnote escape and, after it,
// the cell whose character encodes the footnote's number.
#include "convert/region.h"
#include "core/text.h"

namespace glymora {

bool Region::ConvertFootnote(int& col) {
  if (!Triggers().FootnoteMark) return false;
  int marker = col;
  SkipBlankColumns(marker);
  Cell cell;
  for (int r = Top; r <= Bottom; ++r) {
    if (!GetCell(r, marker, cell) || !IsFootnoteMarkCell(cell)) continue;
    // The number cell was left unmapped, so its character is still the number
    // plus 32; a missing one reads as a space, footnote 0.
    const auto number = static_cast<int16_t>(CellAt(r, marker + 1).Char - 32);
    // Deleted from its line, the number is never converted as text: the rest
    // of the row moves one column to the left for the whole conversion.
    Context.DeleteCell(r, marker + 1);
    // The note's text read from its section goes in at the mark; LaTeX
    // numbers it, so the author's ")" after the mark goes with the number.
    std::map<int, std::string>* texts = Context.Notes ? &Context.Notes->Footnotes : nullptr;
    const auto found =
        texts != nullptr ? texts->find(number) : std::map<int, std::string>::iterator{};
    const bool hasText = texts != nullptr && found != texts->end();
    if (Context.TheBlock.LineAt(r) != nullptr && (hasText || Context.InFootnoteText)) {
      const Cell after = CellAt(r, marker + 1);
      if (after.Font != 0 && after.Char == ')') Context.DeleteCell(r, marker + 1);
    }
    col = marker;
    if (Context.InFootnoteText) return true;
    if (hasText) {
      if (InMath) SetMathMode(false);
      TrimTrailing();  // the mark stands at the word before it
      AddString("\\footnote{");
      AddString(found->second);
      AddString("} ");
      texts->erase(found);
      return true;
    }
    // Two line breaks make an empty line, which ends the paragraph and any
    // formula the footnote stands in: one after another, with nothing but
    // blanks between, they share one.
    int end = Count();
    while (end > 0 && Chars()[end - 1] == ' ') --end;
    if (end == 0 || Chars()[end - 1] != kLineBreak) AddChar(kLineBreak);
    AddString("\\footnote{");
    AddString(NumberToText(number));
    AddChar('}');
    AddChar(kLineBreak);
    return true;
  }
  return false;
}

}  // namespace glymora
