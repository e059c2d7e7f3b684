// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The end of a block's line: joined hyphenation, closed centred groups and
// displays, and whether the next line may continue this display.
#include "convert/region.h"

namespace glymora {

void Region::FinishBlock() {
  TrimTrailing();
  const char last = Last();
  const bool hyphen = Count() > 0 && (last == '-' || last == '\xC4');
  // A one-character text has nothing before its last character: a blank.
  const char before = Count() >= 2 ? Chars()[Count() - 2] : ' ';
  if (InMath && hyphen && before == '$') {
    DropLast(2);  // a lone hyphen that opened mathematics at the line end
    InMath = false;
  } else if (!InMath && hyphen) {
    if (before != ' ') {
      DropLast(1);  // the word goes on at the start of the next line
    } else {
      AddChar(' ');  // a dash standing alone stays
    }
  } else {
    AddChar(' ');
  }
  if (CentreCount > 0 && InMath) SetMathMode(false);
  for (int i = 0; i < CentreCount; ++i) {
    TrimTrailing();
    AddChar('}');
    AddChar(kMoveBack);
    AddChar(kLineBreak);
    FontCommand = &kRomanCommand;
  }
  if (InDisplay) {
    AddChar(kLineBreak);
    AddString(Numbered ? "\\end{equation}" : "\\]");
    AddChar(kLineBreak);
    InMath = false;
  }
  ContinueDisplay = InDisplay && !Numbered;
}

}  // namespace glymora
