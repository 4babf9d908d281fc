// A small interactive program for the window tests and benchmarks. It writes every key it reads
// as its BIOS pair ("key ASCII SCAN") and every change the mouse driver reports ("mouse X Y
// BUTTONS") on standard output, and the last of each on its screen.
//   window_probe          echoes keys and the mouse
//   window_probe blink    also shows a blinking word and the hardware cursor
//   window_probe mouse    also sets the mouse to cell (41, 13) when it reads the key p
//   window_probe tone     sounds 800 Hz for 300 ms, a click and 1300 Hz for 30 ms, then ends
#include <cstdio>
#include <string>

#include "platform/fronts/run_program.h"
#include "platform/internal/machine.h"
#include "platform/pc.h"

namespace {

// The hardware cursor stays where it was.
void Say(const std::string& line, uint8_t row) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  const uint8_t column = pc::WhereX(), cursor_row = pc::WhereY();
  pc::GotoXY(1, row);
  pc::Write(line);
  pc::ClrEol();
  pc::GotoXY(column, cursor_row);
}

void Probe() {
  const std::string mode = pc::ParamStr(1);
  if (mode == "tone") {
    pc::Sound(800);
    pc::Delay(300);
    pc::NoSound();
    pc::Delay(200);
    pc::Sound(30);
    pc::NoSound();
    pc::Delay(200);
    pc::Sound(1300);
    pc::Delay(30);
    pc::NoSound();
    pc::Delay(300);
    return;
  }
  pc::TextBackground(1);
  pc::TextColor(14);
  pc::ClrScr();
  pc::Write("window probe");
  pc::SetCursorShape(mode == "blink" ? 0x0607 : 0x2000);
  if (mode == "blink") {
    pc::GotoXY(1, 5);
    pc::TextColor(12 + 16);
    pc::Write("BLINK");
    pc::TextColor(14);
    pc::GotoXY(10, 7);
  }
  platform::MouseRegisters show{1, 0, 0, 0};
  pc::MouseCall(show);
  std::printf("ready\n");
  std::fflush(stdout);
  platform::MouseRegisters last{0, 0xFFFF, 0, 0};  // the first query is always news
  for (;;) {
    while (pc::KeyPressed()) {
      platform::KeyPair key = platform::machine().keyboard().ReadPair();
      Say("key " + std::to_string(key.ascii) + " " + std::to_string(key.scan), 2);
      if (mode == "mouse" && key.ascii == 'p') {
        platform::MouseRegisters set{4, 0, 320, 96};
        pc::MouseCall(set);
      }
    }
    platform::MouseRegisters query{3, 0, 0, 0};
    pc::MouseCall(query);
    if (query.bx != last.bx || query.cx != last.cx || query.dx != last.dx) {
      last = query;
      Say("mouse " + std::to_string(query.cx) + " " + std::to_string(query.dx) + " " +
              std::to_string(query.bx),
          3);
    }
    pc::WaitForInput(50);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram("window_probe", platform::ProgramKind::kInteractive, argc, argv, Probe);
}
