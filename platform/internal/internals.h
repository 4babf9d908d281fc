#pragma once
// The machine behind platform/pc.h. Its headers include this one, so that the programs' code,
// which is built without the definition that platform_internals gives, cannot reach it.
#ifndef GLYPHCRAFT_PLATFORM_INTERNALS
#error "The machine's inside is for the platform, its fronts, the tools and the tests: use platform/pc.h"
#endif
