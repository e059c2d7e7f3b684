// Glymora - ChiWriter to LaTeX converter. GPL-2.0-or-later.
// The real preview window on a virtual display: keys sent to it, its
// picture taken from the display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_glymora.h"
#include "fakes.h"
#include "preview/pixels.h"
#include "test_support.h"

namespace glymora::testing {
namespace {

// The first of the programs that is not installed, or "" when all are.
std::string Missing(std::initializer_list<const char*> programs) {
  for (const char* program : programs) {
    const std::string command = std::string("command -v ") + program + " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return program;
  }
  return "";
}

const std::string kKeys = IdentityKeys("\r\n");

// Starts the program in JobMode 3, waits for its window, takes the window's
// picture and title while the first block waits, presses F1 (the second block, a
// grid, follows), types y to the table question, then presses Escape.
// Every wait is bounded.
const std::string kScript = R"(set -u
cd "$1"
ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 timeout 30 "$2" paper.chi < /dev/null > .out 2> .err &
pid=$!
shown() { for i in $(seq 200); do [ -e "snaps/paper-block000$1.png" ] && return 0; sleep 0.05; done; return 1; }
id=$(timeout 20 xdotool search --sync --name '^Glymora' | head -n 1)
if [ -z "$id" ] || ! shown 1; then kill "$pid"; echo "no window" > .rc; exit 0; fi
sleep 0.5
xdotool getwindowname "$id" > .title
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
  if (const std::string tool = Missing({"xvfb-run", "xdotool", "import"}); !tool.empty()) {
    GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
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
  EXPECT_EQ(dir.Read(".title"), "Glymora: paper.chi, block 1, line 3\n");
  // F1 moved on to the second block, typed text answered its question,
  // Escape ended the run there.
  EXPECT_TRUE(dir.Exists("snaps/paper-block0002.png"));
  EXPECT_FALSE(dir.Exists("snaps/paper-block0003.png"));
  EXPECT_EQ(
      dir.Read("paper.TeX"),
      "one \r\n\r\n\\noindent{\\setbox0\\hbox{\\begin{tabular}{l|l}\r\na & b\\\\\\hline\r\n"
      "c & d\\\\\r\n\\end{tabular}}\\ifdim\\wd0>\\linewidth\\ifdefined\\resizebox\\resizebox{%\r\n"
      "\\linewidth}{!}{\\box0}\\fi\\fi\\box0}\r\n\r\n\\end{document}");
  // The window showed the canvas pixel for pixel.
  const std::vector<uint8_t> shot = ReadRgb((dir / "shot.png").string());
  const std::vector<uint8_t> canvas = ReadRgb((dir / "snaps/paper-block0001.png").string());
  ASSERT_EQ(shot.size(), 640u * 480u * 3u);
  EXPECT_TRUE(shot == canvas);
  EXPECT_EQ(shot[(25 * 640 + 1) * 3 + 1], 0xAA);  // the band in green
}

// Starts the program in JobMode 1 on a tall block, waits for its window and
// its pictures, turns the mouse wheel down past the end of the canvas and
// takes the window's picture, turns it up three steps and takes another, then
// presses Escape. Every wait is bounded.
const std::string kWheelScript = R"(set -u
cd "$1"
ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 timeout 30 "$2" paper.chi < /dev/null > .out 2> .err &
pid=$!
id=$(timeout 20 xdotool search --sync --name '^Glymora' | head -n 1)
for i in $(seq 200); do [ -e snaps/paper-block0001-2.png ] && break; sleep 0.05; done
if [ -z "$id" ] || [ ! -e snaps/paper-block0001-2.png ]; then kill "$pid"; echo "no window" > .rc; exit 0; fi
sleep 0.5
# A loaded machine redraws late: the picture counts once two taken apart agree.
settle() {
  import -window "$id" "$1"
  for i in $(seq 50); do
    sleep 0.3
    import -window "$id" .again.png
    cmp -s "$1" .again.png && break
    mv .again.png "$1"
  done
}
xdotool mousemove --window "$id" 320 240
for i in $(seq 12); do xdotool click 5; done
settle down.png
for i in $(seq 3); do xdotool click 4; done
settle up.png
xdotool key --window "$id" Escape 2> /dev/null
wait "$pid"
echo $? > .rc
)";

TEST(Window, TheMouseWheelScrollsATallBlockAndIsNoKey) {
  if (const std::string tool = Missing({"xvfb-run", "xdotool", "import"}); !tool.empty()) {
    GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  // 40 tied lines need two screenfuls; a second block follows.
  std::string doc = "\\U1STANDARD\r\n";
  for (int i = 1; i < 40; ++i) doc += "\\+x\r\n";
  doc += "last\r\nnext\r\n";
  ScratchDir dir;
  dir.Write("paper.chi", doc);
  dir.Write("Glymora.ini", "JobMode = 1\r\nSnapDir = snaps\r\n[STANDARD]\r\n" + kKeys);
  dir.Write("wheel.sh", kWheelScript);
  const std::string command = "timeout 90 xvfb-run -a -s '-screen 0 800x600x24' sh '" +
                              (dir / "wheel.sh").string() + "' '" + dir.Path().string() +
                              "' '" GLYMORA_BINARY "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(dir.Read(".rc"), "0\n") << dir.Read(".err");
  EXPECT_EQ(dir.Read(".out"), "Not remouved memory: 0\n");
  // The wheel moved no block on: Escape stopped the run at the first.
  EXPECT_FALSE(dir.Exists("snaps/paper-block0002.png"));
  EXPECT_NE(dir.Read(".err").find("stopped by Escape"), std::string::npos) << dir.Read(".err");
  // Down to the end the window shows the second screenful; three steps up,
  // the view starts at row 480 - 3 * 48 = 336 of the canvas. The bar at the
  // right edge shows where.
  const std::vector<uint8_t> first = ReadRgb((dir / "snaps/paper-block0001.png").string());
  const std::vector<uint8_t> second = ReadRgb((dir / "snaps/paper-block0001-2.png").string());
  const std::vector<uint8_t> down = ReadRgb((dir / "down.png").string());
  const std::vector<uint8_t> up = ReadRgb((dir / "up.png").string());
  ASSERT_EQ(down.size(), 640u * 480u * 3u);
  ASSERT_EQ(up.size(), 640u * 480u * 3u);
  ASSERT_EQ(second.size(), 640u * 480u * 3u);
  auto canvasRow = [&](int y) { return &(y < 480 ? first : second)[y % 480 * 640 * 3]; };
  for (int y = 0; y < 480; ++y) {
    ASSERT_EQ(std::memcmp(&down[y * 640 * 3], canvasRow(480 + y), 638 * 3), 0) << y;
    ASSERT_EQ(std::memcmp(&up[y * 640 * 3], canvasRow(336 + y), 638 * 3), 0) << y;
  }
  const auto bar = [](const std::vector<uint8_t>& shot, int y) {
    return shot[(y * 640 + 639) * 3] == 0xAA;  // light grey
  };
  EXPECT_FALSE(bar(down, 239));
  EXPECT_TRUE(bar(down, 240));
  EXPECT_TRUE(bar(down, 479));
  EXPECT_FALSE(bar(up, 167));
  EXPECT_TRUE(bar(up, 168));
  EXPECT_TRUE(bar(up, 407));
  EXPECT_FALSE(bar(up, 408));
}

// Starts the program in JobMode 2 on a tall table, waits for the window whose
// title says that the question waits, turns the wheel down to the end of the
// canvas and takes the window's picture, types a space (no answer) and then
// y. Every wait is bounded.
const std::string kQuestionScript = R"(set -u
cd "$1"
ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 timeout 30 "$2" paper.chi < /dev/null > .out 2> .err &
pid=$!
id=$(timeout 20 xdotool search --sync --name 'y/n$' | head -n 1)
if [ -z "$id" ]; then kill "$pid"; echo "no question in the title" > .rc; exit 0; fi
xdotool getwindowname "$id" > .title
xdotool mousemove --window "$id" 320 240
for i in $(seq 12); do xdotool click 5; done
sleep 0.5
import -window "$id" asked.png
xdotool type --window "$id" ' '
sleep 0.3
xdotool getwindowname "$id" > .still
xdotool type --window "$id" y
wait "$pid"
echo $? > .rc
)";

TEST(Window, TheTableQuestionStaysInViewAndTheTitleSaysItWaits) {
  if (const std::string tool = Missing({"xvfb-run", "xdotool", "import"}); !tool.empty()) {
    GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  // A table of 30 tied lines, two screenfuls 16 pixels a line, then a line of text.
  std::string doc = "\\U1STANDARD\r\n\\U2GRID\r\n";
  for (int i = 0; i < 14; ++i) doc += "\\+a\\2|\\1b\r\n";
  doc += "\\+\\2-+-\r\n";
  for (int i = 0; i < 14; ++i) doc += "\\+c\\2|\\1d\r\n";
  doc += "\\1c\\2|\\1d\r\nafter\r\n";
  ScratchDir dir;
  dir.Write("paper.chi", doc);
  dir.Write("Glymora.ini", "JobMode = 2\r\nRowDist = 16\r\nSnapDir = snaps\r\n[STANDARD]\r\n" +
                               kKeys + "[GRID]\r\ndraw = 1\r\n" + kKeys);
  dir.Write("question.sh", kQuestionScript);
  const std::string command = "timeout 90 xvfb-run -a -s '-screen 0 800x600x24' sh '" +
                              (dir / "question.sh").string() + "' '" + dir.Path().string() +
                              "' '" GLYMORA_BINARY "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(dir.Read(".rc"), "0\n") << dir.Read(".err");
  EXPECT_EQ(dir.Read(".title"), "Glymora: paper.chi, block 1, lines 3-32: table? y/n\n");
  // A space is no answer: the question still waited.
  EXPECT_EQ(dir.Read(".still"), dir.Read(".title"));
  EXPECT_NE(dir.Read("paper.TeX").find("\\begin{tabular}{l|l}"), std::string::npos)
      << dir.Read("paper.TeX");
  // Scrolled to the end, the window shows the bottom screenful of the canvas
  // under the top rows, where the question stands in light grey.
  const std::vector<uint8_t> first = ReadRgb((dir / "snaps/paper-block0001.png").string());
  const std::vector<uint8_t> second = ReadRgb((dir / "snaps/paper-block0001-2.png").string());
  const std::vector<uint8_t> asked = ReadRgb((dir / "asked.png").string());
  ASSERT_EQ(asked.size(), 640u * 480u * 3u);
  ASSERT_EQ(first.size(), asked.size());
  ASSERT_EQ(second.size(), asked.size());
  for (int y = 0; y < 480; ++y) {
    const std::vector<uint8_t>& canvas = y < 10 ? first : second;
    ASSERT_EQ(std::memcmp(&asked[y * 640 * 3], &canvas[y * 640 * 3], 638 * 3), 0) << y;
  }
  Canvas question;
  question.SetColor(7);
  question.OutTextXY(0, 0, "\x9D\xE2\xAE \xE2\xA0\xA1\xAB\xA8\xE6\xA0? y/n ");
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 17 * 8; ++x) {
      const bool grey = asked[static_cast<size_t>(y * 640 + x) * 3] == 0xAA;
      ASSERT_EQ(grey, question.GetPixel(x, y) == 7) << x << "," << y;
    }
  }
}

TEST(Window, KeysTypedOnTheTerminalDuringAWindowRunNeverReachTheShell) {
  if (const std::string tool = Missing({"xvfb-run", "xdotool"}); !tool.empty()) {
    GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  ScratchDir dir;
  dir.Write("paper.chi", ChiDocument("\\U1STANDARD\r\none\r\n"));
  dir.Write("Glymora.ini", "JobMode = 1\r\nSnapDir = snaps\r\n[STANDARD]\r\n" + kKeys);
  dir.Write("STANDARD.sft", ScreenFontBytes(8, 8, std::string(94 * 8, '\x18')));
  // A virtual display that stays until the test is done with it.
  const pid_t display = fork();
  if (display == 0) {
    if (chdir(dir.Path().c_str()) != 0) _exit(126);
    execl("/bin/sh", "sh", "-c",
          "timeout 90 xvfb-run -a -s '-screen 0 800x600x24' sh -c 'echo \"$DISPLAY\" > .display; "
          "echo \"$XAUTHORITY\" >> .display; i=0; while [ ! -e .done ] && [ $i -lt 600 ]; "
          "do sleep 0.1; i=$((i+1)); done'",
          nullptr);
    _exit(127);
  }
  std::string displayVar, authorityVar;
  const bool up = WaitFor([&] {
    const std::string text = dir.Read(".display");
    const size_t end = text.find('\n');
    if (end == std::string::npos || text.find('\n', end + 1) == std::string::npos) return false;
    displayVar = "DISPLAY=" + text.substr(0, end);
    authorityVar = "XAUTHORITY=" + text.substr(end + 1, text.size() - end - 2);
    return true;
  });
  int master = -1;
  int slave = -1;
  pid_t child = -1;
  int status = 0;
  if (up && openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    child = fork();
    if (child == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      if (chdir(dir.Path().c_str()) != 0) _exit(126);
      dup2(slave, 0);
      const int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      char* argv[] = {const_cast<char*>(GLYMORA_BINARY), const_cast<char*>("paper.chi"), nullptr};
      char* env[] = {const_cast<char*>("LANG=C.UTF-8"), displayVar.data(), authorityVar.data(),
                     const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), nullptr};
      execve(GLYMORA_BINARY, argv, env);
      _exit(127);
    }
    const std::string x = displayVar + " " + authorityVar + " timeout 20 xdotool ";
    // Keys on the terminal while the window waits for its own; Escape in the
    // window ends the run.
    if (WaitFor([&] { return dir.Exists("snaps/paper-block0001.png"); }) &&
        std::system((x + "search --sync --name '^Glymora' > '" + (dir / ".window").string() + "'")
                        .c_str()) == 0) {
      EXPECT_EQ(write(master, "ls\r", 3), 3);
      const std::string window = dir.Read(".window").substr(0, dir.Read(".window").find('\n'));
      // The window is gone before the key is let go: xdotool's complaint is no fault.
      [[maybe_unused]] const int ignored =
          std::system((x + "key --window " + window + " Escape 2> /dev/null").c_str());
    }
    WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; });
  }
  if (child > 0 && kill(child, 0) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  dir.Write(".done", "");
  int displayStatus = 0;
  waitpid(display, &displayStatus, 0);
  ASSERT_TRUE(up) << "no virtual display";
  ASSERT_GE(slave, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << dir.Read(".out");
  EXPECT_EQ(dir.Read(".out"), "Not remouved memory: 0\n");  // no block on the terminal either
  // What was typed is no longer waiting to be read.
  termios settings{};
  tcgetattr(slave, &settings);
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  tcsetattr(slave, TCSANOW, &settings);
  char left[8];
  EXPECT_EQ(read(slave, left, sizeof left), 0);
  close(master);
  close(slave);
}

// Starts a display of its own, the program in JobMode 3 on it with a pipe
// that gives no key yet, waits for the first block's picture, then ends the
// display; once the program has said so, the pipe gives the keys for the
// rest of the document. Every wait is bounded.
const std::string kDisplayGoesAway = R"(set -u
cd "$1"
Xvfb -displayfd 3 -screen 0 800x600x24 3> .display 2> /dev/null &
x=$!
for i in $(seq 200); do [ -s .display ] && break; sleep 0.05; done
mkfifo keys
exec 4<>keys
DISPLAY=:$(cat .display) ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 timeout 30 "$2" paper.chi \
  < keys > .out 2> .err &
pid=$!
for i in $(seq 200); do [ -e snaps/paper-block0001.png ] && break; sleep 0.05; done
kill $x
wait $x
for i in $(seq 200); do grep -q 'display went away' .err && break; sleep 0.05; done
printf '   ' >&4
exec 4>&-
wait $pid
echo $? > .rc
rm keys .display
)";

TEST(Window, ADisplayThatGoesAwayLeavesTheRunGoingWithoutTheWindow) {
  if (const std::string tool = Missing({"Xvfb"}); !tool.empty()) {
    GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
  }
  ScratchDir dir;
  dir.Write("paper.chi", ChiDocument("\\U1STANDARD\r\none\r\ntwo\r\n"));
  dir.Write("Glymora.ini", "JobMode = 3\r\nSnapDir = snaps\r\n[STANDARD]\r\n" + kKeys);
  dir.Write("paper.TeX", "earlier");
  dir.Write("gone.sh", kDisplayGoesAway);
  const std::string command = "timeout 60 sh '" + (dir / "gone.sh").string() + "' '" +
                              dir.Path().string() + "' '" GLYMORA_BINARY "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The run goes on as one without a window, its keys from standard input,
  // and converts the whole document (timeout would give 124).
  EXPECT_EQ(dir.Read(".rc"), "0\n") << dir.Read(".err");
  EXPECT_EQ(WithoutScreenFonts(dir.Read(".err")),
            "glymora: the display went away; the run goes on without the window\n");
  const std::string tex = dir.Read("paper.TeX");
  EXPECT_NE(tex.find("two"), std::string::npos) << tex;
  EXPECT_TRUE(dir.Exists("snaps/paper-block0002.png"));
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
