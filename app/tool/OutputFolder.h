#pragma once

#include <filesystem>

#include "app/tool/Options.h"

namespace tilewick::tool {

// The folder named by the `--out` option, created when missing. Throws UsageError for a missing or
// empty value and WorkError when the folder cannot be made.
std::filesystem::path OutputFolder(const Options& options);

}  // namespace tilewick::tool
