#pragma once
// The mouse in text cells, over the int 33h driver (8 units per cell). One exchange record,
// kept for the whole run, holds what was last passed to or returned by the driver, so a move
// that sets one coordinate sends the other as last exchanged.
#include <cstdint>

// The exchange record zero, as when the program starts.
void ClearExchangeRecord();

void MOU_SHW();
// Each query is a driver call of its own.
uint16_t MOU_COL();
uint16_t MOU_ROW();
void MOU_SCL(uint16_t column);
void MOU_SRW(uint16_t row);
void MOU_SET(uint16_t column, uint16_t row);
// 0 none, 1 left, 2 middle, 3 right; right beats middle, middle beats left.
uint8_t MOU_BTN();
