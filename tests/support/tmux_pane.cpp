/*
 * Runs a program in a tmux pane of its own and turns what the terminal shows into a picture that
 * can be compared with a screen dump. TmuxPane starts a private tmux server with a generated
 * script; the script leaves the pid, exit code and terminal modes in files that the accessors
 * read. AttachedClient adds a real client on a pseudo-terminal, for input that has to pass through
 * tmux itself. PictureOfCapture and PictureOfDump produce the same layout, 25 rows of characters,
 * an empty line and 25 rows of hex attributes, and PictureDifference compares two of them line by
 * line. The program runs apart from the test, so callers use WaitUntil before they look at a
 * result.
 */
#include "tests/support/tmux_pane.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>


namespace terminal_test {
namespace {

// Inside single quotes the shell leaves everything alone but the quote itself, which is closed,
// escaped and opened again: it's becomes 'it'\''s'. The result can be quoted once more for a
// command within a command.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

// The terminal's colour numbers (red 1, blue 4) as the PC's (blue 1, red 4).
constexpr int kTerminalToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A colour of the terminal's 256 as the PC's: the first 16 are the terminal's own palette, in
// its order; the cube and the greys by their colour.
int PcColourOf256(int index) {
  // The low three bits pick the hue and bit 3 is brightness in both orders: 9, the terminal's
  // bright red, becomes 4 | 8 = 12.
  if (index < 16) return kTerminalToPc[index & 7] | (index & 8);
  static constexpr uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    // The 24 greys run from 8 at index 232 to 238 at index 255.
    uint32_t grey = 8 + 10 * static_cast<uint32_t>(index - 232);
    return test_support::PcColourNearest(grey << 16 | grey << 8 | grey);
  }
  // The cube counts red in steps of 36, green of 6 and blue of 1. Index 208 is 192 here, so the
  // levels 5, 2 and 0 give the colour 255, 135, 0.
  int cube = index - 16;
  return test_support::PcColourNearest(kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 |
                                       kLevels[cube % 6]);
}

// The terminal's drawing state while a capture is read. Colours are stored as PC numbers from the
// start, so Attribute only has to pack them.
struct Pen {
  int foreground = -1;  // a PC colour; -1: the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;

  // Takes the codes of one escape sequence in order, so a later one overrides an earlier one.
  // Codes not listed here change nothing.
  void Apply(const std::vector<int>& codes) {
    for (size_t i = 0; i < codes.size(); ++i) {
      int code = codes[i];
      if (code == 0) {
        *this = Pen{};
      } else if (code == 1) {
        bold = true;
      } else if (code == 22) {
        bold = false;
      } else if (code == 5) {
        blink = true;
      } else if (code == 25) {
        blink = false;
      } else if (code >= 30 && code <= 37) {
        foreground = PcColourOf256(code - 30);
      } else if (code >= 90 && code <= 97) {
        foreground = PcColourOf256(code - 90 + 8);
      } else if (code == 39) {
        foreground = -1;
      } else if (code >= 40 && code <= 47) {
        background = PcColourOf256(code - 40);
      } else if (code >= 100 && code <= 107) {
        background = PcColourOf256(code - 100 + 8);
      } else if (code == 49) {
        background = -1;
      } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
        (code == 38 ? foreground : background) = PcColourOf256(codes[i + 2]);
        // Steps over the 5 and the index, which would otherwise be read as codes of their own: the
        // 5 would switch on blinking.
        i += 2;
      } else if ((code == 38 || code == 48) && i + 4 < codes.size() && codes[i + 1] == 2) {
        uint32_t rgb = static_cast<uint32_t>(codes[i + 2] << 16 | codes[i + 3] << 8 | codes[i + 4]);
        (code == 38 ? foreground : background) = test_support::PcColourNearest(rgb);
        // Steps over the 2 and the three colour parts for the same reason.
        i += 4;
      }
    }
  }

  // Packs blink into bit 7, the background into bits 4 to 6 and the foreground into bits 0 to 3.
  // Bold stands for the bright half: bold red on blue is 0x1C, and 0x9C when it blinks. The
  // default colours give 0x07.
  uint8_t Attribute() const {
    int pc_foreground = foreground < 0 ? 7 : foreground;
    if (bold) pc_foreground |= 8;
    // The background has three bits, as the fourth is taken by blinking; a bright background is
    // reduced to its plain colour.
    int pc_background = background < 0 ? 0 : background & 7;
    return static_cast<uint8_t>((blink ? 0x80 : 0) | pc_background << 4 | pc_foreground);
  }
};

// Two lower-case digits for every byte, so attribute rows from different sources can be compared
// as text.
void AppendHex(std::string& text, uint8_t byte) {
  static const char kHex[] = "0123456789abcdef";
  text += kHex[byte >> 4];
  text += kHex[byte & 15];
}

}  // namespace

// The socket lies in the pane's own folder, so this server has nothing to do with a tmux the
// tester may be running.
TmuxPane::TmuxPane(const PaneSetup& setup) : socket_(dir_.File("tmux.sock")) {
  std::string work = setup.cwd.empty() ? dir_.File("work") : setup.cwd;
  // When the folder is already there, as one given by the caller may be, mkdir fails and the
  // folder is used as it is.
  mkdir(work.c_str(), 0700);
  std::string config = dir_.File("tmux.conf");
  // Without the status line, the program gets all the rows asked for.
  test_support::WriteFile(config, "set -g default-terminal " + setup.term +
                                      "\nset -g status off\nset -g history-limit 0\n");
  const std::string& d = dir_.path();
  std::string program = test_support::ProgramPath(setup.program);
  std::string settings;
  // These come after the fixed settings on the env command line, so a test can override one of
  // them.
  for (const std::string& setting : setup.env) settings += Quote(setting) + " ";
  // The inner shell writes its pid and then becomes the program through exec, so the pid is the
  // program's. The exit code is written under another name and renamed last: once "exit" exists,
  // it is complete and the modes after the run are written too. The final sleep keeps the pane
  // open, so the last screen can still be captured.
  std::string script = "stty -g > " + Quote(d + "/modes.before") + "\n" +
                       "sh -c " +
                       Quote("echo $$ > " + Quote(d + "/pid") + " && cd " + Quote(work) +
                             " && exec env -u GLYPHCRAFT_TRACE -u COLORTERM GLYPHCRAFT_FRONT=terminal "
                             "GLYPHCRAFT_SOUND=off LC_ALL=C.UTF-8 GLYPHCRAFT_ADAPTER=" +
                             Quote(adapter()) + " " + settings + Quote(program)) +
                       "\n" + "echo $? > " + Quote(d + "/exit.new") + "\n" + "stty -g > " +
                       Quote(d + "/modes.after") + "\n" + "mv " + Quote(d + "/exit.new") + " " +
                       Quote(d + "/exit") + "\n" + "exec sleep 600\n";
  test_support::WriteFile(dir_.File("pane.sh"), script);
  // The path is quoted for the shell in the pane, and the whole command once more for the shell
  // that popen starts.
  Tmux("-f " + Quote(config) + " new-session -d -x " + std::to_string(setup.columns) + " -y " +
       std::to_string(setup.rows) + " " + Quote("sh " + Quote(dir_.File("pane.sh"))));
}

// Runs before the members are destroyed, so the server can still be reached through its socket in
// `dir_`.
TmuxPane::~TmuxPane() { Tmux("kill-server"); }

// The arguments go through a shell, so callers quote what must stay one word. A tmux that hangs is
// ended after 10 seconds; a failure gives whatever was printed, often nothing, and no exception.
std::string TmuxPane::Tmux(const std::string& arguments) const {
  std::string command =
      "timeout 10 tmux -u -S " + Quote(socket_) + " " + arguments + " 2>/dev/null";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// The names are passed unquoted so that one call can send several, as in "Up Enter". A key that
// means something to the shell has to be quoted by the caller.
void TmuxPane::Keys(const std::string& names) const { Tmux("send-keys " + names); }

void TmuxPane::Bytes(const std::string& bytes) const {
  std::string hex;
  for (unsigned char c : bytes) {
    // The bytes ESC [ A become " 1b 5b 41", each a separate argument, so tmux does not take them
    // for key names.
    hex += ' ';
    AppendHex(hex, c);
  }
  Tmux("send-keys -H" + hex);
}

std::string TmuxPane::Capture(bool escapes) const {
  // -N keeps the spaces at the end of lines, and -e adds the escape sequences that
  // PictureOfCapture reads colours from.
  return Tmux(std::string("capture-pane -p -N") + (escapes ? " -e" : ""));
}

std::string TmuxPane::Format(const std::string& format) const {
  // Formats such as #{...} need the quotes, since # would start a comment in the shell.
  return Trimmed(Tmux("display-message -p " + Quote(format)));
}

void TmuxPane::Resize(int columns, int rows) const {
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

// Gives 0 until the script has written the file. Wait for another value before sending a signal,
// because kill with pid 0 reaches the caller's whole process group.
int TmuxPane::ProgramPid() const {
  std::string text = Trimmed(test_support::ReadFile(dir_.File("pid")));
  return text.empty() ? 0 : std::stoi(text);
}

// No value means that the program is still running or has not started.
std::optional<int> TmuxPane::ExitCode() const {
  std::string path = dir_.File("exit");
  if (!test_support::FileExists(path)) return std::nullopt;
  return std::stoi(Trimmed(test_support::ReadFile(path)));
}

std::string TmuxPane::ModesBefore() const {
  return Trimmed(test_support::ReadFile(dir_.File("modes.before")));
}

// Complete once ExitCode has a value. Equal to ModesBefore when the program has put the terminal
// back as it was.
std::string TmuxPane::ModesAfter() const {
  return Trimmed(test_support::ReadFile(dir_.File("modes.after")));
}

AttachedClient::AttachedClient(const TmuxPane& pane) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  // ptsname returns a buffer that a later call may overwrite, so the name is copied; like the
  // socket path, it is ready before fork.
  std::string slave_name = ptsname(master_);
  std::string socket = pane.socket();
  pid_ = fork();
  if (pid_ == 0) {
    // A new session has no controlling terminal, which lets the ioctl below make the
    // pseudo-terminal the client's own.
    setsid();
    int slave = open(slave_name.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    // Set before tmux starts, so the client finds 80 by 25 when it attaches.
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    setenv("TERM", "xterm-256color", 1);
    execlp("tmux", "tmux", "-u", "-S", socket.c_str(), "attach", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Reads and discards what the client draws. Otherwise the pseudo-terminal's buffer would fill up
  // and the client would stop at a write.
  reader_ = std::thread([this] {
    char buffer[4096];
    while (!stop_) {
      // Waits at most 50 ms at a time, so the thread soon notices `stop_` even when nothing is
      // drawn.
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) > 0 && read(master_, buffer, sizeof buffer) <= 0) break;
    }
  });
  // The server lists the client once it is attached; input sent earlier could be lost. After 5
  // seconds the constructor returns all the same.
  WaitUntil([&] { return pane.Tmux("list-clients").find("/dev/pts") != std::string::npos; }, 5000);
}

// The client is ended and reaped first, then the reader. The descriptor is closed last, as the
// thread uses it until it is joined.
AttachedClient::~AttachedClient() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  if (master_ >= 0) close(master_);
}

// Written to the master side, the bytes reach the tmux client as typed input and are interpreted
// by it, while TmuxPane::Bytes hands them straight to the pane.
void AttachedClient::Send(const std::string& bytes) const {
  (void)!write(master_, bytes.data(), bytes.size());
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Checked before the clock, so the condition is tried at least once, even with a timeout of 0,
    // and again after the last sleep.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string PictureOfCapture(const std::string& capture) {
  std::string text_rows, attribute_rows;
  std::istringstream lines(capture);
  std::string line;
  // Kept across the rows: a colour set on one line holds on the next until a sequence changes it.
  Pen pen;
  for (int row = 0; row < 25; ++row) {
    if (!std::getline(lines, line)) line.clear();
    int cells = 0;
    for (size_t at = 0; at < line.size() && cells < 80;) {
      if (line[at] == '\x1b' && at + 1 < line.size() && line[at + 1] == '[') {
        // The first letter ends the sequence. Those ending in m change the pen, others are
        // skipped, and none takes up a cell. One without an end gives up the rest of the line.
        size_t end = line.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm') {
          std::vector<int> codes;
          std::istringstream parameters(line.substr(at + 2, end - at - 2));
          std::string item;
          while (std::getline(parameters, item, ';')) codes.push_back(item.empty() ? 0 : std::stoi(item));
          // ESC [ m without parameters means reset, the same as 0.
          if (codes.empty()) codes.push_back(0);
          pen.Apply(codes);
        }
        at = end + 1;
        continue;
      }
      unsigned char lead = static_cast<unsigned char>(line[at]);
      // One UTF-8 character counts as one cell, whatever its length in bytes.
      size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      text_rows += line.substr(at, length);
      AppendHex(attribute_rows, pen.Attribute());
      at += length;
      ++cells;
    }
    // Fills a short or missing row up to 80 cells with spaces in the default colours, 07, and not
    // in those of the current pen.
    for (; cells < 80; ++cells) {
      text_rows += ' ';
      AppendHex(attribute_rows, Pen{}.Attribute());
    }
    text_rows += '\n';
    attribute_rows += '\n';
  }
  return text_rows + "\n" + attribute_rows;
}

std::string PictureOfDump(const test_support::Dump& dump, bool mouse_shown) {
  // Stays 0, 0 when the mouse line cannot be read, which matches no cell, as both counts start at
  // 1.
  int mouse_column = 0, mouse_row = 0;
  std::sscanf(dump.mouse.c_str(), "mouse %d %d", &mouse_column, &mouse_row);
  std::string text_rows, attribute_rows;
  for (int row = 1; row <= 25; ++row) {
    text_rows += dump.Row(row) + "\n";
    for (int column = 1; column <= 80; ++column) {
      uint8_t attribute = dump.Attr(column, row);
      if (mouse_shown && column == mouse_column && row == mouse_row) {
        // Drops the bright and blink bits and inverts both colours: 0x1F becomes 0x17 ^ 0x77 =
        // 0x60, and 0x07 becomes 0x70.
        attribute = static_cast<uint8_t>((attribute & 0x77) ^ 0x77);
      }
      AppendHex(attribute_rows, attribute);
    }
    attribute_rows += '\n';
  }
  return text_rows + "\n" + attribute_rows;
}

// Changes the cells whose bright foreground has the same hue as their background, which eight
// colours cannot tell apart. Apply it to the expected picture when the terminal has no more than
// eight.
std::string OnEightColours(const std::string& picture) {
  std::string shown = picture;
  // The attribute rows follow the 25 rows of characters and an empty line.
  size_t at = 0;
  // Leaves `at` behind the 26th line end, on the first attribute digit.
  for (int line = 0; line < 26; ++line) at = shown.find('\n', at) + 1;
  for (; at + 1 < shown.size(); at += 2) {
    if (shown[at] == '\n') ++at;
    if (at + 1 >= shown.size()) break;
    const int attribute = std::stoi(shown.substr(at, 2), nullptr, 16);
    const int foreground = attribute & 0x0F, background = attribute >> 4 & 0x07;
    if (foreground < 8 || (foreground & 7) != background) continue;
    // Bright blue on blue, 0x19, becomes white on blue, 0x1F. On a background of 7 white would
    // vanish too, so 0x7F becomes the dark grey 0x78.
    const int replaced = (attribute & 0xF0) | (background == 7 ? 0x08 : 0x0F);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", replaced);
    // Two digits replace two, so the positions of the cells after it stay the same.
    shown.replace(at, 2, digits);
  }
  return shown;
}

// Returns an empty string for equal pictures, so a test can compare the result with "" and get the
// differing rows as its message.
std::string PictureDifference(const std::string& shown, const std::string& expected) {
  std::istringstream shown_lines(shown), expected_lines(expected);
  std::string difference, shown_line, expected_line;
  for (int line = 1; line <= 51; ++line) {
    // A picture with too few lines is compared as if the missing ones were empty, so the lack is
    // reported.
    if (!std::getline(shown_lines, shown_line)) shown_line.clear();
    if (!std::getline(expected_lines, expected_line)) expected_line.clear();
    if (shown_line == expected_line) continue;
    std::string what = line <= 25   ? "characters of row " + std::to_string(line)
                       : line > 26 ? "attributes of row " + std::to_string(line - 26)
                                   : "separator";
    difference += what + "\n  shown:    " + shown_line + "\n  expected: " + expected_line + "\n";
  }
  return difference;
}

}  // namespace terminal_test
