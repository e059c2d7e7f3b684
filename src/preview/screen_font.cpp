// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
#include "preview/screen_font.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "config/configuration.h"
#include "core/dos_path.h"
#include "core/text.h"
#include "core/warning.h"
#include "preview/canvas.h"
#include "preview/font_8x8.h"

namespace glymora {

namespace {

// Character codes are 8-bit: glyphs past code 255 can never be drawn.
constexpr int kMostGlyphs = 255 - 32;

// Lets unique_ptr close the file on every way out of Load. unique_ptr skips its deleter for a null
// pointer, so fclose is not called when fopen failed.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// The font owns its glyphs through raw pointers, and Reset is what deletes them.
ScreenFont::~ScreenFont() { Reset(0, 0, 0); }

std::string ScreenFontHeader(std::string_view name, int width, int height) {
  std::string header(ScreenFont::kHeaderBytes, '\0');
  // Replaces as many bytes as it inserts, so the header keeps its 344 bytes: a name of 5 letters
  // fills bytes 1 to 5 and leaves 6 to 18 at 0, and a longer one is cut at 18.
  header.replace(ScreenFont::kNameByte, std::min<size_t>(name.size(), ScreenFont::kNameBytes),
                 name.substr(0, ScreenFont::kNameBytes));
  header[ScreenFont::kWidthByte] = static_cast<char>(width);
  header[ScreenFont::kHeightByte] = static_cast<char>(height);
  return header;
}

// The old glyphs must go before SetCount and Put, which would lose the pointers to them. Items
// count from 1, and a count of 0 just leaves the font empty.
void ScreenFont::Reset(int count, int width, int height) {
  for (int i = 1; i <= Count(); ++i) delete *At(i);
  SetCount(count);
  Width = width;
  Height = height;
  for (int i = 1; i <= count; ++i) Put(i, new Glyph(width, height));
}

bool ScreenFont::Load(const std::string& fileName, std::string& reason) {
  Reset(0, 0, 0);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
  struct stat info {};
  if (!file || ::fstat(::fileno(file.get()), &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  // On some systems fopen opens a directory for reading, and only a later read would fail.
  if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
    return false;
  }
  unsigned char header[kHeaderBytes];
  if (std::fread(header, 1, kHeaderBytes, file.get()) != kHeaderBytes) {
    reason = std::ferror(file.get()) ? std::strerror(errno) : "shorter than its 344-byte header";
    return false;
  }
  const int width = header[kWidthByte];
  const int height = header[kHeightByte];
  // Besides being undrawable, a size of 0 would make glyphBytes 0 and the division below invalid.
  if (width == 0 || height == 0) {
    reason = "its glyph width or height is 0";
    return false;
  }
  // Rows follow each other without padding, and only the glyph's end is rounded up to a byte: 9 x
  // 14 is 126 bits, so 16 bytes.
  const int glyphBytes = (width * height + 7) / 8;
  const auto available = static_cast<long long>(info.st_size) - kHeaderBytes;
  // Bytes left over that make no whole glyph are ignored: 100 bytes of 8-byte glyphs give 12.
  int count = static_cast<int>(available / glyphBytes);
  if (count > kMostGlyphs) count = kMostGlyphs;
  Reset(count, width, height);
  // Each glyph's bytes go straight into its bit storage.
  for (int i = 1; i <= count; ++i) {
    // The count came from the size at opening, so a file cut short since then ends here. The
    // glyphs already read are dropped too, to leave the font empty.
    if (std::fread((*At(i))->Data(), 1, static_cast<size_t>(glyphBytes), file.get()) !=
        static_cast<size_t>(glyphBytes)) {
      reason = std::ferror(file.get()) ? std::strerror(errno) : "it ended while it was read";
      Reset(0, 0, 0);
      return false;
    }
  }
  return true;
}

void ScreenFont::LoadBuiltIn() {
  Reset(kMostGlyphs, 8, 8);
  for (int i = 1; i <= kMostGlyphs; ++i) {
    std::memcpy((*At(i))->Data(), Font8x8Glyph(static_cast<unsigned char>(32 + i)), 8);
  }
}

// 'A' is 65, so item 33. The space gives 0 and lower codes give negative items, which Get turns
// down.
void ScreenFont::DrawChar(Canvas& canvas, int x, int y, unsigned char ch, int colour) const {
  Glyph* glyph = nullptr;
  if (Get(ch - 32, glyph)) DrawBits(canvas, x, y, Width, Height, *glyph, colour);
}

void DrawBits(Canvas& canvas, int x, int y, int w, int h, const BitSet& bits, int colour) {
  canvas.PutBits(x, y, w, h, bits.Data(), colour);
}

std::string ScreenFontFileName(std::string_view fontDir, std::string_view name,
                               std::string_view fontExt) {
  std::string dir(fontDir);
  NormalizeName(dir);
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir + std::string(name) + "." + std::string(fontExt);
}

namespace {

// Also the key of the cache's map, so FontFor, Find and Put must all build it here. It is the name
// before ResolveDosPath.
std::string FileOf(const FontMap& map, const Settings& settings) {
  return settings.FontBase + ScreenFontFileName(settings.FontDir, map.Name, settings.FontExt);
}

}  // namespace

std::unique_ptr<ScreenFont> LoadScreenFont(const FontMap& map, const Settings& settings) {
  auto font = std::make_unique<ScreenFont>();
  const std::string fileName = ResolveDosPath(FileOf(map, settings));
  std::string reason;
  if (!font->Load(fileName, reason)) {
    Warn("cannot read screen font '" + fileName + "': " + reason +
         "; its characters are drawn in the built-in font");
    font->LoadBuiltIn();
  }
  return font;
}

const ScreenFont& ScreenFontCache::FontFor(const FontMap& map, const Settings& settings) {
  // Comparing the parts saves building the file name on each call.
  for (const Recent& r : recent_) {
    if (r.Name == map.Name && r.FontDir == settings.FontDir && r.FontBase == settings.FontBase &&
        r.FontExt == settings.FontExt) {
      return *r.Font;
    }
  }
  // A missing key gets a null entry here, which the next line fills. The font stays in the map, so
  // the reference returned holds until Clear, or a Put for the same file.
  std::unique_ptr<ScreenFont>& font = fonts_[FileOf(map, settings)];
  if (font == nullptr) font = LoadScreenFont(map, settings);
  // Past 64 entries fonts are still found through the map, so the limit costs only time.
  if (recent_.size() < 64) {
    recent_.push_back(
        {map.Name, settings.FontDir, settings.FontBase, settings.FontExt, font.get()});
  }
  return *font;
}

const ScreenFont* ScreenFontCache::Find(const FontMap& map, const Settings& settings) const {
  const auto it = fonts_.find(FileOf(map, settings));
  return it == fonts_.end() ? nullptr : it->second.get();
}

void ScreenFontCache::Put(const FontMap& map, const Settings& settings,
                          std::unique_ptr<ScreenFont> font) {
  // The entries point at fonts the map owns, and the assignment below may destroy one of them.
  // Several entries can lead to the same file, so all are dropped.
  recent_.clear();
  fonts_[FileOf(map, settings)] = std::move(font);
}

}  // namespace glymora
