#include "platform/pc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/internal/host/gzip.h"
#include "platform/internal/machine.h"

using platform::machine;

namespace pc {

void TextMode() { machine().console().TextMode(); }
void Window(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  machine().console().Window(left, top, right, bottom);
}
void GotoXY(uint8_t column, uint8_t row) { machine().console().GotoXY(column, row); }
uint8_t WhereX() { return machine().console().WhereX(); }
uint8_t WhereY() { return machine().console().WhereY(); }
void TextColor(uint8_t colour) { machine().console().TextColor(colour); }
void TextBackground(uint8_t colour) { machine().console().TextBackground(colour); }
uint8_t TextAttr() { return machine().console().attribute(); }
void SetTextAttr(uint8_t attribute) { machine().console().SetAttribute(attribute); }
uint8_t NormalAttr() { return machine().console().normal_attribute(); }
void ClrScr() { machine().console().ClrScr(); }
void ClrEol() { machine().console().ClrEol(); }
void InsLine() { machine().console().InsLine(); }
void Write(std::string_view text) { machine().console().Write(text); }
void WriteChar(uint8_t code) { machine().console().WriteChar(code); }
void WriteNumber(long value, int width) { machine().console().WriteNumber(value, width); }
void WriteLn(std::string_view text) { machine().console().WriteLn(text); }
void WriteMessage(std::string_view text) { machine().console().WriteMessage(text); }

bool KeyPressed() {
  platform::Machine& m = machine();
  m.front().Poll();
  if (m.keyboard().KeyPressed()) return true;
  m.front().PollFoundNothing();
  return m.keyboard().KeyPressed();
}

uint8_t ReadKey() {
  platform::Machine& m = machine();
  m.front().Poll();
  while (!m.keyboard().KeyPressed()) {
    m.front().WaitForInput(UINT32_MAX);
    m.front().Poll();
  }
  return m.keyboard().ReadCode();
}

void Delay(uint32_t ms) { machine().front().Delay(ms); }
void Sound(uint32_t hz) { machine().speaker().On(hz); }
void NoSound() { machine().speaker().Off(); }
void WaitForInput(uint32_t timeout_ms) {
  platform::Machine& m = machine();
  if (!m.keyboard().KeyPressed()) m.front().WaitForInput(timeout_ms);
}

void SetCursorShape(uint16_t cx) { machine().bios().SetCursorShape(cx); }
platform::CharAttr ReadCharAttr() { return machine().bios().ReadCharAttr(); }
void WriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count) {
  machine().bios().WriteCharAttr(character, attribute, count);
}
void LoadUserShapes(uint8_t bytes_per_char, uint8_t block, uint16_t count, uint16_t first_code,
                    const uint8_t* rows) {
  machine().bios().LoadUserShapes(bytes_per_char, block, count, first_code, rows);
}
const uint8_t* RomFont8x16() { return machine().bios().RomFont8x16(); }

void MoveVideo(uint16_t from_offset, uint16_t to_offset, uint16_t count) {
  if (from_offset + count > kReachableVideoBytes || to_offset + count > kReachableVideoBytes) {
    return;
  }
  platform::Adapter& adapter = machine().adapter();
  std::memmove(adapter.video() + to_offset, adapter.video() + from_offset, count);
  adapter.Touch();
}

uint8_t PeekVideo(uint16_t offset) {
  return offset < kReachableVideoBytes ? machine().adapter().video()[offset] : 0;
}

void MouseCall(platform::MouseRegisters& regs) {
  platform::Machine& m = machine();
  if (regs.ax != 3) {
    m.mouse().Call(regs);
    return;
  }
  // A position query that finds the mouse where it was counts as a poll that found nothing.
  m.front().Poll();
  m.mouse().Call(regs);
  if (!m.mouse().last_query_found_news()) m.front().PollFoundNothing();
}

int FileCreate(std::string_view name, platform::DosFile& file) {
  return machine().dos().Create(name, file);
}
int FileOpen(std::string_view name, platform::OpenMode mode, platform::DosFile& file) {
  return machine().dos().Open(name, mode, file);
}
int ReadRecord(platform::DosFile& file, void* buffer, size_t count) {
  return machine().dos().ReadRecord(file, buffer, count);
}
int BlockRead(platform::DosFile& file, void* buffer, size_t count, size_t& done) {
  return machine().dos().Read(file, buffer, count, done);
}
int WriteRecord(platform::DosFile& file, const void* buffer, size_t count) {
  return machine().dos().WriteRecord(file, buffer, count);
}
int FileClose(platform::DosFile& file) { return machine().dos().Close(file); }
int FileCreateReplacement(std::string_view name, platform::DosFile& file) {
  return machine().dos().CreateReplacement(name, file);
}
int FileCommitReplacement(platform::DosFile& file) {
  return machine().dos().CommitReplacement(file);
}
int FileCopy(std::string_view name, std::string_view copy_name) {
  return machine().dos().Copy(name, copy_name);
}
int FileErase(std::string_view name) { return machine().dos().Erase(name); }
int FileGetAttributes(std::string_view name, uint8_t& attribute) {
  return machine().dos().GetAttributes(name, attribute);
}
int FindFirst(std::string_view pattern, uint8_t attribute_mask, platform::SearchRec& rec) {
  return machine().dos().FindFirst(pattern, attribute_mask, rec);
}
int FindNext(platform::SearchRec& rec) { return machine().dos().FindNext(rec); }

int ParamCount() { return static_cast<int>(machine().arguments().size()); }
std::string ParamStr(int index) {
  const auto& words = machine().arguments();
  return index >= 1 && index <= static_cast<int>(words.size()) ? words[index - 1] : std::string();
}

void* GetMem(size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) RunError(platform::dos_error::kHeapOverflow);
  return block;
}

bool Gunzip(const uint8_t* packed, size_t size, size_t limit, std::vector<uint8_t>& bytes) {
  return platform::Gunzip(packed, size, limit, bytes).outcome == platform::Gunzipped::Outcome::kDone;
}

void Halt(int code) { throw platform::ProcessExit{code}; }

void RunError(int code) {
  std::string message = "Runtime error " + std::to_string(code) + ": " +
                        std::string(platform::DosErrorText(code));
  platform::Console& console = machine().console();
  if (console.sink() == platform::Console::Sink::kScreen) {
    console.Write(message + "\r\n");
  } else {
    console.WriteLn(message);
  }
  std::fprintf(stderr, "%s\n", message.c_str());
  Halt(code);
}

}  // namespace pc
