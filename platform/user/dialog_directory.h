// Directory lists for list boxes (LB_DIR, DlgDirList): the entries of a directory of the DOS-form
// name space, as the old lists wrote them: files by name, subdirectories as "[NAME]" with the
// parent as "[..]", drives as "[-c-]".
#pragma once
#include "win16.h"

#include <string>
#include <vector>

namespace user::directory {

// The entries of the directory named by spec's drive and directory part (the current directory
// when it has none) that match its file part ("*.*" when empty) and the DDL_* attributes: files
// unless DDL_EXCLUSIVE asks for other kinds only, every subdirectory with DDL_DIRECTORY whatever
// the pattern, the drives with DDL_DRIVES; dot-files only with DDL_HIDDEN. False when the
// directory does not exist.
bool ListEntries(const char* spec, UINT attributes, std::vector<std::string>* out);

// A name against a DOS wildcard pattern ('*', '?'), without regard to case; "*.*" takes every
// name, and a name without an extension matches "NAME.*" and "NAME.".
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace user::directory
