// The dialog templates the custom control library's tests run.
#pragma once
#include "resource_module.h"

namespace bwcc_test {

// PICTURES: BorBtn 1, 2, 6, 7 (standard pictures), a plain "button" 50, symbols 901..904,
//   picture button 12 (three faces by BBM_SETBITS), text button 998.
// CHECKS: BorCheck 11, 12; BorRadio groups 21..23 and 31..32; BorBtn 1; a static label 60.
// SHADES: BorShade 40 (group, listed before the edit 41 it surrounds), 42 (horizontal dip),
//   43 (vertical dip), a raised group sharing id 1 with the BorBtn 1 after it.
// STANDARD: the same static label 60 in the standard dialog class.
// ANSWER: BorBtn 6 "&Y", 7 "&N", 2 "&C" and a static 100.
extern const res::Module kModule;

}  // namespace bwcc_test
