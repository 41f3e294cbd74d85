#include "platform/web/files_web.h"

#include <optional>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/web/web_storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kFormat = 1;

struct Kept {
    fs::path folder;
    std::string key;
    std::string stored;   // the text last stored (or read), so an unchanged folder is not written again
    std::string refusal;  // why the folder may not be stored (an unreadable one that could not be kept)
    bool copy_only = false;  // another tab keeps the folder: this one has a copy and stores nothing
};
std::optional<Kept> kept;

// A file's bytes travel as a JSON string of the characters U+0000 to U+00FF, one per byte, so a file
// that is not text survives the page's storage as well.
std::string bytes_to_text(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            text.push_back(static_cast<char>(b));
        } else {
            text.push_back(static_cast<char>(0xC0 | (b >> 6)));
            text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return text;
}

std::string text_to_bytes(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[++i]);
            bytes.push_back(static_cast<char>(((c & 0x03) << 6) | (next & 0x3F)));
        } else {
            throw std::runtime_error("a file holds a character outside one byte");
        }
    }
    return bytes;
}

/// Every regular file under `folder`, by its path inside it, as the stored text.
std::string encode_folder(const fs::path& folder) {
    nlohmann::json files = nlohmann::json::object();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        files[it->path().lexically_relative(folder).generic_string()] = bytes_to_text(read_file(it->path()));
    }
    if (ec) throw FileError(folder, "cannot list the data folder " + folder.string() + ": " + ec.message());
    return nlohmann::json{{"format", kFormat}, {"files", files}}.dump();
}

/// Writes the files stored in `text` into `folder`; throws std::runtime_error when `text` is not a
/// folder of ours (nothing is written then).
void decode_into(const std::string& text, const fs::path& folder) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object() || doc.value("format", 0) != kFormat || !doc.contains("files") ||
        !doc["files"].is_object())
        throw std::runtime_error("not a stored folder of this build's format");
    std::vector<std::pair<fs::path, std::string>> files;
    for (const auto& [name, content] : doc["files"].items()) {
        fs::path relative = fs::path(name).lexically_normal();
        if (!content.is_string() || relative.empty() || relative.is_absolute() || *relative.begin() == "..")
            throw std::runtime_error("a stored file has a bad name or content: " + name);
        files.emplace_back(folder / relative, text_to_bytes(content.get<std::string>()));
    }
    for (const auto& [path, bytes] : files) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        write_file_atomic(path, bytes);
    }
}

}  // namespace

void persist_files() {
    if (!kept || kept->copy_only) return;
    if (!kept->refusal.empty()) throw FileError(kept->folder, kept->refusal);
    std::string text = encode_folder(kept->folder);
    if (text == kept->stored) return;
    std::string error = web::storage_set(kept->key, text);
    if (!error.empty())
        throw FileError(kept->folder, "cannot keep the files of " + kept->folder.string() +
                                          " in the browser's storage: " + error);
    kept->stored = std::move(text);
}

std::string web::keep_files_in_storage(const fs::path& folder, const std::string& key) {
    ensure_writable_folder(folder);
    kept = Kept{folder, key, ""};
    // With another tab on the farm, its files are copied into this tab's folder and never stored
    // from here (the preference store saves nothing either).
    kept->copy_only = web::farm_held_elsewhere();
    std::optional<std::string> text = web::storage_get(key);
    if (!text) return "";
    try {
        decode_into(*text, folder);
        kept->stored = *text;
        return "";
    } catch (const std::exception& e) {
        if (kept->copy_only) return "";
        // Never written over: the unreadable value is kept under a key of its own first.
        std::string aside =
            unreadable_aside_name(key, [](const std::string& name) { return web::storage_get(name).has_value(); });
        std::string error = web::storage_set(aside, *text);
        std::string message =
            "files: the browser's stored data folder (" + key + ") is unreadable (" + e.what() +
            (error.empty() ? "); it was kept as " + aside
                           : "); it could not be kept aside (" + error + ") and stays where it is") +
            " and the folder starts empty";
        // Nothing may replace it then: every store of the folder fails, as on a read-only disk.
        if (!error.empty())
            kept->refusal = "cannot keep the files of " + folder.string() +
                            " in the browser's storage: " + key + " holds files this build cannot read";
        Log::instance().warn(message);
        return message;
    }
}

}  // namespace engine
