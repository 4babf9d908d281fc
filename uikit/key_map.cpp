#include "uikit/key_map.h"

uint8_t KEY_MAP(uint8_t code) {
  switch (code) {
    case 59: return 101;  // F1
    case 60: return 102;
    case 61: return 103;
    case 62: return 104;
    case 63: return 105;
    case 64: return 106;
    case 65: return 107;
    case 66: return 108;
    case 67: return 109;
    case 68: return 110;  // F10
    case 71: return 7;    // Home
    case 72: return 8;    // Up
    case 73: return 9;    // PgUp
    case 75: return 4;    // Left
    case 77: return 6;    // Right
    case 79: return 1;    // End
    case 80: return 2;    // Down
    case 81: return 3;    // PgDn
    case 82: return 0;    // Ins
    case 83: return 11;   // Del
    // Backspace and Tab as character codes read like F8 and F9; no caller passes them.
    case 8: return 108;
    case 9: return 109;
    default: return code;
  }
}
