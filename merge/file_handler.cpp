/*
 * Turns a bare name into a path under the bound data folder, and reads or replaces whole files
 * there for the header's templates.
 */
#include "merge/file_handler.h"

namespace farm {

std::string FileHandler::GetPath(const std::string& filename) {
    // An empty folder would otherwise give "/SavedObjects", a path at the disk's root.
    if (data_folder_.empty())
        throw engine::FileError(filename, "cannot reach " + filename + ": this run keeps no data folder");
    return data_folder_.string() + "/" + filename;
}

void FileHandler::WriteFile(const std::string& path, const std::string& content) {
    engine::write_file_atomic(path, content);
}

std::string FileHandler::ReadFile(const std::string& path) {
    if (!engine::file_exists(path)) return "";
    return engine::read_file(path);
}

}  // namespace farm
