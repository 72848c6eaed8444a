// The help viewer: one top-level window of the platform's own, opened by WinHelp, showing one
// topic of one help file at a time. It stands for a program of its own, so the window tree
// shows it as any other window:
//
//   "HelpViewer"  the frame, titled by the file ("Sonafile Help")
//     "button"    kContentsId "&Contents", kBackId "&Back"
//     "HelpTitle" kTitleId, its text the topic's title
//     "HelpText"  kTextId, its text the topic's paragraphs (one line each), scrollable
#pragma once
#include "win16.h"

#include <string>

namespace help {

inline constexpr char kViewerClass[] = "HelpViewer";
inline constexpr char kTitleClass[] = "HelpTitle";
inline constexpr char kTextClass[] = "HelpText";
inline constexpr int kTitleId = 10;
inline constexpr int kTextId = 11;
inline constexpr int kContentsId = 20;
inline constexpr int kBackId = 21;

HWND ViewerWindow();                // 0 while the viewer is closed
std::string ShownFile();            // "SONAFILE.HLP"; empty when no topic is shown
bool ShownContext(DWORD* context);  // false when no topic is shown
int TopLine();                      // the first line of text in view, counted from 0
// The n-th jump of the shown topic (in reading order, from 0): where its first piece stands on
// the screen and the context it opens. False when there is no such jump.
bool JumpScreenRect(int n, RECT* rect, DWORD* target);

}  // namespace help
