// The program's resources: menu, accelerators, string table, bitmaps and icon, as declarative
// tables that the platform searches by name or id.
#pragma once
#include "resource_module.h"

extern const res::Module SonafileResources;
