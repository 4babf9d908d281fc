#include "uikit/kit_drawing.h"

#include "platform/pc.h"

KeptCursorAndAttribute::KeptCursorAndAttribute()
    : column_(pc::WhereX()), row_(pc::WhereY()), attribute_(pc::TextAttr()) {}

KeptCursorAndAttribute::~KeptCursorAndAttribute() {
  pc::GotoXY(column_, row_);
  pc::SetTextAttr(attribute_);
}

void MoveTo(int column, int row) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  pc::GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
}

void WriteAt(int column, int row, std::string_view text) {
  MoveTo(column, row);
  pc::Write(text);
}

void WriteCharAt(int column, int row, uint8_t code) {
  MoveTo(column, row);
  pc::WriteChar(code);
}
