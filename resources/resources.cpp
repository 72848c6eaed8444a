// The program's resource module: every table the platform searches for the program.
#include "resources/resources.h"

#include "resources/resource_tables.h"

const res::Module SonafileResources = {
    SonafileMenus,   SonafileMenuCount,   SonafileAcceleratorTables, SonafileAcceleratorTableCount,
    SonafileDialogs, SonafileDialogCount, SonafileStrings,           SonafileStringCount,
    SonafileBitmaps, SonafileBitmapCount, SonafileIcons,             SonafileIconCount,
};
