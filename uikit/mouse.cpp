#include "uikit/mouse.h"

#include "platform/pc.h"

namespace {

constexpr uint16_t kShowCursor = 1;
constexpr uint16_t kPositionAndButtons = 3;
constexpr uint16_t kSetPosition = 4;
constexpr uint16_t kUnitsPerCell = 8;

constexpr uint16_t kLeftBit = 0x01;
constexpr uint16_t kRightBit = 0x02;
constexpr uint16_t kMiddleBit = 0x04;

// What was last passed to or returned by the driver: ax function and status, bx buttons,
// cx x, dx y.
platform::MouseRegisters ExchangeRecord;

void CallDriver(uint16_t function) {
  ExchangeRecord.ax = function;
  pc::MouseCall(ExchangeRecord);
}

uint16_t UnitOf(uint16_t cell) { return static_cast<uint16_t>((cell - 1) * kUnitsPerCell); }

}  // namespace

void ClearExchangeRecord() { ExchangeRecord = {}; }

void MOU_SHW() { CallDriver(kShowCursor); }

uint16_t MOU_COL() {
  CallDriver(kPositionAndButtons);
  return ExchangeRecord.cx / kUnitsPerCell + 1;
}

uint16_t MOU_ROW() {
  CallDriver(kPositionAndButtons);
  return ExchangeRecord.dx / kUnitsPerCell + 1;
}

void MOU_SCL(uint16_t column) {
  ExchangeRecord.cx = UnitOf(column);
  CallDriver(kSetPosition);
}

void MOU_SRW(uint16_t row) {
  ExchangeRecord.dx = UnitOf(row);
  CallDriver(kSetPosition);
}

void MOU_SET(uint16_t column, uint16_t row) {
  ExchangeRecord.cx = UnitOf(column);
  ExchangeRecord.dx = UnitOf(row);
  CallDriver(kSetPosition);
}

uint8_t MOU_BTN() {
  CallDriver(kPositionAndButtons);
  uint8_t code = 0;
  if (ExchangeRecord.bx & kLeftBit) code = 1;
  if (ExchangeRecord.bx & kMiddleBit) code = 2;
  if (ExchangeRecord.bx & kRightBit) code = 3;
  return code;
}
