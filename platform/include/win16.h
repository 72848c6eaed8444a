// The platform's C-style surface: the old API's names, numbers and calling shapes, so that the
// program reads as it was written. Everything here is implemented in platform/, our own code.
#pragma once
#include "win16_base.h"
#include "win16_kernel.h"
#include "win16_gdi.h"
#include "win16_user.h"
#include "win16_bwcc.h"
