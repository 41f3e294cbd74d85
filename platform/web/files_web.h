// The data folder's files in the browser. The page's file system lives in memory and is gone at
// the next load, so the data folder's files are also kept in the page's storage: all of them as one
// value under one key, replaced whole by each `engine::persist_files()` (platform/files.h).
//
// One value for every file makes a store of the folder old-or-new as a whole, and the page's storage
// applies its writes in order, so files stored before a preference batch are never missing after a
// reload that finds the batch. Browser-only.
#pragma once

#include <filesystem>
#include <string>

namespace engine::web {

/// Keeps `folder`'s files in the page's storage under `key` from now on: creates the folder, puts back
/// the files an earlier visit stored there, and makes `engine::persist_files()` store the folder.
/// Call it once at start, before anything reads the folder. Returns an empty text, or a warning (also
/// logged) when the stored files could not be read: they are then kept under another key and the
/// folder starts empty.
std::string keep_files_in_storage(const std::filesystem::path& folder,
                                  const std::string& key = "pasturine.files");

}  // namespace engine::web
