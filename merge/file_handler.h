// Whole files in the player's data folder, and lists of records kept in them as JSON.
//
// Errors are not caught here: a file that cannot be read or written throws `engine::FileError`, text
// that is not the expected JSON throws `engine::json::Error`, and the caller decides what that means.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "merge/json_helper.h"
#include "platform/files.h"
#include "platform/log.h"

namespace farm {

class FileHandler {
  public:
    /// The data folder the operations use; the board binds the engine's at its creation. Empty
    /// unbinds: every path then throws, so nothing is written anywhere unexpected.
    static void Bind(const std::filesystem::path& data_folder) { data_folder_ = data_folder; }

    /// The data folder's path, then "/", then `filename`.
    static std::string GetPath(const std::string& filename);

    /// Makes the file at `path` hold exactly `content`. The old file is replaced in one step, so a
    /// crash leaves either the old text or the new one, never a part of either.
    static void WriteFile(const std::string& path, const std::string& content);
    /// The whole text of the file at `path`; "" when there is no file.
    static std::string ReadFile(const std::string& path);

    /// Writes the list as wrapped, indented JSON to `GetPath(filename)`.
    template <class T>
    static void SaveToJSON(const std::vector<T>& toSave, const std::string& filename) {
        std::string path = GetPath(filename);
        engine::Log::instance().write(path);
        std::vector<T> array(toSave.begin(), toSave.end());
        WriteFile(path, JsonHelper::ToJson(array, true));
    }

    /// Reads a list back; empty for a missing or empty file or one holding "{}".
    template <class T>
    static std::vector<T> ReadListFromJSON(const std::string& filename) {
        std::string json = ReadFile(GetPath(filename));
        if (json.empty() || json == "{}") return {};
        return JsonHelper::FromJson<T>(json);
    }

    /// Writes one record as JSON on one line to `GetPath(filename)`.
    template <class T>
    static void SaveToJSON(const T& toSave, const std::string& filename) {
        WriteFile(GetPath(filename), engine::json::write(toSave, false));
    }

    /// Reads one record back; none for a missing or empty file or one holding "{}".
    template <class T>
    static std::optional<T> ReadFromJSON(const std::string& filename) {
        std::string json = ReadFile(GetPath(filename));
        if (json.empty() || json == "{}") return std::nullopt;
        return engine::json::read<T>(json);
    }

  private:
    inline static std::filesystem::path data_folder_;
};

}  // namespace farm
