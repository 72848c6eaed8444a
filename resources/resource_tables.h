// The tables that make up the program's resource module, one file each.
#pragma once
#include "resource_module.h"

extern const res::Menu SonafileMenus[];
extern const size_t SonafileMenuCount;
extern const res::AcceleratorTable SonafileAcceleratorTables[];
extern const size_t SonafileAcceleratorTableCount;
extern const res::Dialog SonafileDialogs[];
extern const size_t SonafileDialogCount;
extern const res::String SonafileStrings[];
extern const size_t SonafileStringCount;
extern const res::Bitmap SonafileBitmaps[];
extern const size_t SonafileBitmapCount;
extern const res::Bitmap SonafileIcons[];
extern const size_t SonafileIconCount;
