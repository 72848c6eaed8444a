// Writing what the tool makes: a collection or a CSV file, never half-written.
#pragma once
#include "core/record_store.h"

#include <string>
#include <vector>

namespace sfdtool {

// Writes the bytes to the path so that the path holds either its old contents or all of the new
// ones, whatever happens on the way. False, with the reason in error, when it could not.
bool SaveBytes(const std::string& path, const std::string& bytes, std::string* error);

// The records as a collection file, written as the program saves one.
bool SaveCollection(const std::string& path, const std::vector<MusicRecord>& records, std::string* error);

}  // namespace sfdtool
