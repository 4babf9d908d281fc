#include "uikit/kit_error.h"

#include "platform/pc.h"

void KitError(std::string_view message, uint8_t attribute, MessageEnd end, int exit_code) {
  pc::SetTextAttr(attribute);
  if (end == MessageEnd::kLineBreak) {
    pc::WriteLn(message);
  } else {
    pc::WriteMessage(message);
  }
  pc::Halt(exit_code);
}
