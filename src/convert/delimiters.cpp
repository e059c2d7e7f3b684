// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// Tall brackets and signs drawn down one column ("brac", "sign"), and wide
// symbols drawn along the base row ("wide"), with the limits of signs and
// wide symbols taken from above and below them.
#include "convert/region.h"

namespace glymora {

namespace {

// The pattern stands on the row from column start on, each character in a
// cell of the entry's font.
bool WideSymbolAt(const Region& region, const SymbolItem& item, int row, int start) {
  if (item.Keys.Empty()) return false;  // an empty pattern would match everywhere
  for (size_t j = 0; j < item.Keys.Size(); ++j) {
    const Cell cell = region.CellAt(row, start + static_cast<int>(j));
    if (cell.Char != static_cast<unsigned char>(item.Keys[j]) || region.MapOf(cell) != item.Font) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Region::ConvertColumnSymbol(int& col) {
  if (!Triggers().SignKey) return false;
  int symbolCol = col;
  // Script material before the symbol belongs to it only up to an empty column.
  if (SkipOffBaseColumns(symbolCol)) return false;
  int first = 0;
  int last = 0;
  const SymbolItem* item = FindColumnSymbol(Top, Bottom, symbolCol, first, last);
  if (item == nullptr) return false;
  if (symbolCol > col) AddChar(' ');
  SetMathMode(true);
  if (item->Bracket == 1) {
    // Brackets pair up since mathematics was opened: even opens, odd closes.
    AddString(DelimiterCount % 2 == 1 ? "\\right" : "\\left");
    ++DelimiterCount;
  }
  AddString(item->Text.View());
  AddChar(' ');
  if (item->Bracket == 0) AttachLimits(first, last, col, symbolCol);
  AddChar(' ');
  col = symbolCol;
  return true;
}

bool Region::ConvertWideSymbol(int& col) {
  const int row = BaseRow;
  if (!Triggers().WideKey) return false;
  int start = col;
  if (SkipOffBaseColumns(start)) return false;
  const SymbolList& wides = Context.Config.WideList;
  const SymbolItem* item = nullptr;
  for (int k = 1; k <= wides.Count() && item == nullptr; ++k) {
    if (WideSymbolAt(*this, *wides.At(k), row, start)) item = wides.At(k);
  }
  if (item == nullptr) return false;
  if (start > col) AddChar(' ');
  SetMathMode(true);
  AddString(item->Text.View());
  // Limits wider than the symbol take in the blank base-row columns after it.
  int end = start + static_cast<int>(item->Keys.Size());
  SkipOffBaseColumns(end);
  AttachLimits(row, row, col, end - 1);
  AddChar(' ');
  col = end - 1;
  return true;
}

void Region::AttachLimits(int symTop, int symBottom, int left, int right) {
  if (auto sub = ConvertSubRegion(0, Rect{symBottom + 1, Bottom, left, right});
      sub && sub->Count() > 0) {
    AppendScript('_', *sub);
  }
  if (auto sup = ConvertSubRegion(0, Rect{Top, symTop - 1, left, right}); sup && sup->Count() > 0) {
    AppendScript('^', *sup);
  }
}

}  // namespace glymora
