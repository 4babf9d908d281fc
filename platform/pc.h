#pragma once
// What the programs call: the console, keyboard, speaker and clock of a DOS runtime, the video
// BIOS, the colour text video memory, the mouse driver and DOS, all on the running machine.
// Nothing else of the host is reachable from the program code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_types.h"

namespace pc {

// Console. Coordinates are 1-based, relative to the console's window.
void TextMode();
void Window(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
void GotoXY(uint8_t column, uint8_t row);
uint8_t WhereX();
uint8_t WhereY();
void TextColor(uint8_t colour);
void TextBackground(uint8_t colour);
uint8_t TextAttr();
void SetTextAttr(uint8_t attribute);
uint8_t NormalAttr();
void ClrScr();
void ClrEol();
void InsLine();
void Write(std::string_view text);
void WriteChar(uint8_t code);
void WriteNumber(long value, int width);
void WriteLn(std::string_view text = {});
void WriteMessage(std::string_view text);

// Keyboard: a test that never waits, and a read that waits and returns one code; an extended key
// reads as 0 and then its scan code.
bool KeyPressed();
uint8_t ReadKey();

// Clock and speaker.
void Delay(uint32_t ms);
void Sound(uint32_t hz);
void NoSound();
// For a program loop that has nothing to do: returns when input arrives, or once `timeout_ms`
// passed where a mouse change may not end the wait (Front::WaitForInput).
void WaitForInput(uint32_t timeout_ms);

// Video BIOS, int 10h on page 0.
void SetCursorShape(uint16_t cx);
platform::CharAttr ReadCharAttr();
void WriteCharAttr(uint8_t character, uint8_t attribute, uint16_t count);
void LoadUserShapes(uint8_t bytes_per_char, uint8_t block, uint16_t count, uint16_t first_code,
                    const uint8_t* rows);
// AX=1130h BH=06h: the ROM's 8x16 font, 256 characters of 16 row bytes (bit 7 the leftmost dot),
// whatever the adapter holds now.
const uint8_t* RomFont8x16();

// Colour text video memory, segment B800h: a block copy between two offsets. The programs reach
// its first 16 KB, the visible page and the screen slots; the adapter file holds all 32 KB.
inline constexpr uint16_t kReachableVideoBytes = 16384;
void MoveVideo(uint16_t from_offset, uint16_t to_offset, uint16_t count);
uint8_t PeekVideo(uint16_t offset);

// Mouse driver, int 33h.
void MouseCall(platform::MouseRegisters& regs);

// DOS. Each file call returns 0 or the DOS error number.
int FileCreate(std::string_view name, platform::DosFile& file);
int FileOpen(std::string_view name, platform::OpenMode mode, platform::DosFile& file);
// One record: exactly `count` bytes, else 100 (a short read) or 101 (a short write).
int ReadRecord(platform::DosFile& file, void* buffer, size_t count);
// Up to `count` bytes; `done` says how many came, fewer only at the end of the file.
int BlockRead(platform::DosFile& file, void* buffer, size_t count, size_t& done);
int WriteRecord(platform::DosFile& file, const void* buffer, size_t count);
int FileClose(platform::DosFile& file);
// A file written aside that takes the place of `name` only when committed complete; closing it
// without the commit discards it (platform::Dos::CreateReplacement).
int FileCreateReplacement(std::string_view name, platform::DosFile& file);
int FileCommitReplacement(platform::DosFile& file);
// `name` copied to `copy_name`, which is replaced only by a complete copy (platform::Dos::Copy).
int FileCopy(std::string_view name, std::string_view copy_name);
int FileErase(std::string_view name);
int FileGetAttributes(std::string_view name, uint8_t& attribute);
int FindFirst(std::string_view pattern, uint8_t attribute_mask, platform::SearchRec& rec);
int FindNext(platform::SearchRec& rec);

// The blank-separated words of the command tail; ParamStr(1) is the first.
int ParamCount();
std::string ParamStr(int index);

// A heap block that lives until the process ends; none left is run-time error 203.
void* GetMem(size_t bytes);

// Not of a PC but of the host, for telling the fonts that ship compressed from a font file: gzip
// data unpacked whole, every member, into `bytes`, at most `limit` bytes of it. False when it is
// no gzip data, or broken, cut short, followed by other bytes, or larger.
bool Gunzip(const uint8_t* packed, size_t size, size_t limit, std::vector<uint8_t>& bytes);

// The end of the process with an exit code.
[[noreturn]] void Halt(int code);
// "Runtime error N: TEXT" on the console and on standard error, then the end with code N.
[[noreturn]] void RunError(int code);

}  // namespace pc
