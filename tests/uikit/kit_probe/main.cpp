// A program for the kit's tests: runs the kit procedures named on its command line, in order,
// so that a procedure that stops the program does so in a process of its own. Each word names
// a step and is followed by that step's arguments; texts cannot be empty or hold blanks.
//   at C R                      cursor to (C, R)
//   colour F B                  CLR_SET
//   box T B L R F BG FILL STYLE, win ... (the same), vln T B C F BG STYLE, hln L R ROW F BG STYLE
//   def N C R FACE SHADOW TEXT HOT SURROUND HALF PREFIX HOTKEY SUFFIX, prt N, psh N
//   tones                       SND_CLK, SND_HI, SND_LO
//   mouse_scl C                 MOU_SCL, then the driver's x and y as a line
#include <string>

#include "platform/fronts/run_program.h"
#include "platform/pc.h"
#include "uikit/buttons.h"
#include "uikit/dialogs.h"
#include "uikit/frames.h"
#include "uikit/mouse.h"
#include "uikit/screen.h"

namespace {

int next_word = 1;

std::string Text() { return pc::ParamStr(next_word++); }
uint16_t Number() { return static_cast<uint16_t>(std::stoul(Text())); }
uint8_t Byte() { return static_cast<uint8_t>(Number()); }

void Body() {
  while (next_word <= pc::ParamCount()) {
    const std::string step = Text();
    if (step == "at") {
      const uint8_t column = Byte();
      pc::GotoXY(column, Byte());
    } else if (step == "colour") {
      const uint8_t foreground = Byte();
      CLR_SET(foreground, Byte());
    } else if (step == "box" || step == "win") {
      uint16_t n[7];
      for (uint16_t& value : n) value = Number();
      auto draw = step == "box" ? BOX_PRT : WIN_PRT;
      draw(n[0], n[1], n[2], n[3], n[4], n[5], n[6], Text());
    } else if (step == "vln" || step == "hln") {
      uint16_t n[5];
      for (uint16_t& value : n) value = Number();
      auto draw = step == "vln" ? VLN_PRT : HLN_PRT;
      draw(n[0], n[1], n[2], n[3], n[4], Text());
    } else if (step == "def") {
      uint16_t n[9];
      for (uint16_t& value : n) value = Number();
      const std::string prefix = Text();
      const std::string hot_key = Text();
      TLC_DEF(n[0], n[1], n[2], n[3], n[4], n[5], n[6], static_cast<uint8_t>(n[7]), n[8], prefix,
              hot_key, Text());
    } else if (step == "prt") {
      TLC_PRT(Number());
    } else if (step == "psh") {
      TLC_PSH(Number());
    } else if (step == "tones") {
      SND_CLK();
      SND_HI();
      SND_LO();
    } else if (step == "mouse_scl") {
      MOU_SCL(Number());
      platform::MouseRegisters query;
      query.ax = 3;
      pc::MouseCall(query);
      pc::WriteLn(std::to_string(query.cx) + " " + std::to_string(query.dx));
    } else {
      pc::WriteLn("unknown step " + step);
      pc::Halt(2);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram("kit_probe", platform::ProgramKind::kInteractive, argc, argv, Body);
}
