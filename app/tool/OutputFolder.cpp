/*
 * Turns the --out option into an existing folder, creating missing parents too.
 */
#include "app/tool/OutputFolder.h"

#include <system_error>

namespace tilewick::tool {

std::filesystem::path OutputFolder(const Options& options) {
    const std::string out = options.RequiredText("--out");
    if (out.empty()) throw UsageError("--out expects a folder path");
    const std::filesystem::path dir(out);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // An existing plain file at that path fails the directory test even when error is clear, hence
    // the optional reason.
    if (error || !std::filesystem::is_directory(dir, error)) {
        throw WorkError("cannot create folder " + out + (error ? ": " + error.message() : ""));
    }
    return dir;
}

}  // namespace tilewick::tool
