#pragma once
// What the platform shares with the tools without the machine: PNG files, code page 437, the ROM
// font, the icon, gzip, the VGA's palette, writes to a descriptor. Its headers include this one, so
// that the programs' code, built without the definition that host_helpers gives, cannot reach
// them.
#ifndef GLYPHCRAFT_HOST_HELPERS
#error "The host helpers are for the platform, its fronts, the tools and the tests: use platform/pc.h"
#endif
