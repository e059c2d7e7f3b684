// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The real preview window on a virtual display: keys sent to it, its
// picture taken from the display.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "preview/pixels.h"
#include "test_support.h"

namespace glymora::testing {
namespace {

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

const std::string kKeys =
    "AK = `1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./\x7F\r\n"
    "BK = ~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?\x7F\r\n";

// Starts the program in JobMode 3, waits for its window, takes the window's
// picture while the first block waits, presses F1 (the second block, a
// grid, follows), types y to the table question, then presses Escape.
// Every wait is bounded.
const std::string kScript = R"(set -u
cd "$1"
ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 timeout 30 "$2" paper.chi < /dev/null > .out 2> .err &
pid=$!
shown() { for i in $(seq 200); do [ -e "snaps/paper-block000$1.png" ] && return 0; sleep 0.05; done; return 1; }
id=$(timeout 20 xdotool search --sync --name '^Glymora$' | head -n 1)
if [ -z "$id" ] || ! shown 1; then kill "$pid"; echo "no window" > .rc; exit 0; fi
sleep 0.5
import -window "$id" shot.png
xdotool key --window "$id" F1
sleep 0.5
xdotool type --window "$id" y
shown 2 && sleep 0.2
xdotool key --window "$id" Escape
wait "$pid"
echo $? > .rc
)";

TEST(Window, ShowsTheCanvasAndTakesItsKeys) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  ScratchDir dir;
  dir.Write(
      "paper.chi",
      "\\U1STANDARD\r\n\\U2GRID\r\none\r\n\\+a\\2|\\1b\r\n\\+\\2-+-\r\n\\1c\\2|\\1d\r\nthree\r\n");
  dir.Write("Glymora.ini",
            "JobMode = 3\r\nSnapDir = snaps\r\nBackCol = 2\r\n[STANDARD]\r\ncomm = \\rm\r\n" +
                kKeys + "[GRID]\r\ndraw = 1\r\n" + kKeys);
  dir.Write("window.sh", kScript);
  const std::string command = "timeout 90 xvfb-run -a -s '-screen 0 800x600x24' sh '" +
                              (dir / "window.sh").string() + "' '" + dir.Path().string() +
                              "' '" GLYMORA_BINARY "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(dir.Read(".rc"), "0\n") << dir.Read(".err");
  EXPECT_EQ(dir.Read(".out"), "Not remouved memory: 0\n");
  // F1 moved on to the second block, typed text answered its question,
  // Escape ended the run there.
  EXPECT_TRUE(dir.Exists("snaps/paper-block0002.png"));
  EXPECT_FALSE(dir.Exists("snaps/paper-block0003.png"));
  EXPECT_EQ(dir.Read("paper.TeX"),
            "one \r\n\r\n\\begin{tabular}{ll}\r\na & b\\\\\r\nc & d\\\\\r\n\\end{tabular}\r\n\r\n"
            "\\end{document}");
  // The window showed the canvas pixel for pixel.
  const std::vector<uint8_t> shot = ReadRgb((dir / "shot.png").string());
  const std::vector<uint8_t> canvas = ReadRgb((dir / "snaps/paper-block0001.png").string());
  ASSERT_EQ(shot.size(), 640u * 480u * 3u);
  EXPECT_TRUE(shot == canvas);
  EXPECT_EQ(shot[(25 * 640 + 1) * 3 + 1], 0xAA);  // the band in green
}

// Starts a display of its own, the program in JobMode 3 on it with a pipe
// that gives no key, waits for the first block's picture, then ends the
// display. Every wait is bounded.
const std::string kDisplayGoesAway = R"(set -u
cd "$1"
Xvfb -displayfd 3 -screen 0 800x600x24 3> .display 2> /dev/null &
x=$!
for i in $(seq 200); do [ -s .display ] && break; sleep 0.05; done
mkfifo keys
sleep 60 > keys &
holder=$!
DISPLAY=:$(cat .display) ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 timeout 30 "$2" paper.chi \
  < keys > .out 2> .err &
pid=$!
for i in $(seq 200); do [ -e snaps/paper-block0001.png ] && break; sleep 0.05; done
kill $x
wait $x
wait $pid
echo $? > .rc
kill $holder
rm keys .display
)";

TEST(Window, ADisplayThatGoesAwayEndsTheRunAndKeepsTheEarlierOutput) {
  if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  ScratchDir dir;
  dir.Write("paper.chi", "\\U1STANDARD\r\none\r\ntwo\r\n");
  dir.Write("Glymora.ini", "JobMode = 3\r\nSnapDir = snaps\r\n[STANDARD]\r\n" + kKeys);
  dir.Write("paper.TeX", "earlier");
  dir.Write("gone.sh", kDisplayGoesAway);
  const std::string command = "timeout 60 sh '" + (dir / "gone.sh").string() + "' '" +
                              dir.Path().string() + "' '" GLYMORA_BINARY "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The X library ends the program: a failed run, no hang (timeout gives 124).
  EXPECT_EQ(dir.Read(".rc"), "1\n") << dir.Read(".err");
  EXPECT_EQ(dir.Read("paper.TeX"), "earlier");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".err", ".out", ".rc", "Glymora.ini", "gone.sh",
                                             "paper.TeX", "paper.chi", "snaps"}));
}

}  // namespace
}  // namespace glymora::testing
