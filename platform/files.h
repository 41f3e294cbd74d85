// Files: where the game keeps its data, and whole-file reads and writes.
//
// Two folders matter. The data folder is the player's own, persistent and writable: the preference
// store and the merge board file live there. The content folder holds the installed, read-only assets;
// nothing is ever written into it.
//
// Every write of a file that holds progress goes through `write_file_atomic`, so a crash or a power cut
// leaves either the old file or the new one, never a torn mix.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A file or folder operation that failed; `what()` names the path and the reason.
class FileError : public std::runtime_error {
  public:
    /// `path` the file or folder concerned; `message` the full text for the person running the game.
    FileError(std::filesystem::path path, const std::string& message)
        : std::runtime_error(message), path_(std::move(path)) {}

    /// The file or folder the operation was about.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The two folders the game works with. Plain data; both paths are absolute.
struct DataFolders {
    std::filesystem::path data;     ///< persistent, writable, per user (preference store, board file)
    std::filesystem::path content;  ///< installed assets, read-only
};

/// The default data folder: "$XDG_DATA_HOME/pasturine" when that variable holds an absolute path,
/// otherwise "$HOME/.local/share/pasturine". None when neither variable is usable.
std::optional<std::filesystem::path> default_data_folder();

/// The default content folder: the folder the build was configured with, or else "content" next to
/// the running program.
std::filesystem::path default_content_folder();

/// The outcome of `prepare_data_folders`.
struct DataFolderResult {
    DataFolders folders;  ///< absolute paths; meaningful only when `ok()`
    std::string error;    ///< empty on success; otherwise one line naming the folder and the reason
    /// Empty when files can be written in the data folder. Otherwise the folder is there but
    /// refuses writes (a read-only disk, say): one line naming it and the reason. The game then
    /// shows the progress saved there and saves nothing.
    std::string read_only;
    bool ok() const { return error.empty(); }
};

/// Chooses the folders and makes sure the data folder exists and can be written, or else says
/// that it is read-only. Returns an error instead of exiting when the folder cannot be had at all
/// (it cannot be created, or is not a folder); the program prints it and exits with status 1.
///   `data_dir`    the `--data-dir` value, or none for the default; relative paths are taken from the
///                 current folder
///   `content_dir` a content folder to use instead of the default, or none
DataFolderResult prepare_data_folders(const std::optional<std::filesystem::path>& data_dir,
                                      const std::optional<std::filesystem::path>& content_dir = std::nullopt);

/// Creates `folder` (and its parents) if needed and checks that files can be created in it.
/// Throws `FileError` when it cannot be created or is not writable; a folder that is there but
/// refuses writes (read-only, or not the user's) throws `ReadOnlyFolder`.
///   `folder` the folder to make ready
void ensure_writable_folder(const std::filesystem::path& folder);

/// A folder that exists but in which nothing can be written.
class ReadOnlyFolder : public FileError {
  public:
    using FileError::FileError;
};

/// Fault injection for the tests of read-only disks (permission bits do not stop the superuser
/// the tests may run as): while on, every folder that `ensure_writable_folder` checks refuses its
/// test write as a read-only disk would. Nothing else is changed, so a write that would still be
/// tried shows in the folder. The program switches it on for PASTURINE_READ_ONLY=folder.
void pretend_folders_read_only(bool on);

/// A folder of this run's own under the system's temporary folder, holding copies of some files
/// of another folder; it is removed, with everything in it, when the object goes. A run that
/// cannot save keeps in it the files it would otherwise write in the data folder.
class FolderCopy {
  public:
    /// Makes the folder and copies into it the regular files of `from` for which `wanted` is
    /// true of the name. Throws `FileError` when the folder cannot be made; a file that cannot
    /// be copied is left out and named in `missed()`.
    FolderCopy(const std::filesystem::path& from, const std::function<bool(const std::string&)>& wanted);
    ~FolderCopy();
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The files that were wanted but could not be copied, with the reason, one per line.
    const std::string& missed() const { return missed_; }

  private:
    std::filesystem::path path_;
    std::string missed_;
};

/// Whether a regular file (or a link to one) exists at `path`. Never throws.
///   `path` the file to look for
bool file_exists(const std::filesystem::path& path);

/// The whole content of the file at `path`, byte for byte.
/// Throws `FileError` when the file is missing or cannot be read.
///   `path` the file to read
std::string read_file(const std::filesystem::path& path);

/// Replaces the file at `path` with `content` so that a crash at any moment leaves either the old
/// file or the new one: writes a temporary file in the same folder, flushes it to the disk, renames it
/// over `path` and flushes the folder. The folder must exist. Throws `FileError` on failure, in which
/// case the old file is untouched and no temporary file is left behind.
/// Only regular files (or missing ones) are replaced: a device, a pipe or a socket at `path` (or
/// behind a link there) stays what it is and is written in place, without the guarantee; a
/// folder there is an error.
///   `path`    the file to replace or create
///   `content` the bytes it is to hold
void write_file_atomic(const std::filesystem::path& path, std::string_view content);

/// Moves the file at `from` over `to` (both in the same folder) in one step and flushes the folder, so
/// that after a crash `to` is either its old self or the moved file. Throws `FileError` on failure,
/// in which case both files are as they were.
///   `from` the file to move
///   `to`   the name it takes; a file there is replaced
void move_file_atomic(const std::filesystem::path& from, const std::filesystem::path& to);

/// The name under which something unreadable is kept aside instead of being written over:
/// "<base>.unreadable-<local time as YYYYMMDD-HHMMSS>", with "-2", "-3", ... added for as long as
/// `taken` says the name is in use (a file of that name, a stored value under that key).
///   `base`  the file's path or the value's key
///   `taken` whether a name is in use already
std::string unreadable_aside_name(const std::string& base, const std::function<bool(const std::string&)>& taken);

/// Makes the files written so far in the data folder as lasting as the preference store's next
/// write, so that a batch of the store never reaches the disk ahead of a file it depends on (the
/// merge board's pending file before the mark that says its action happened). On the desktop every
/// file write above is on the disk when it returns, and this does nothing. In the browser the data
/// folder lives in the page's memory, and this stores its files in the page's storage in one step
/// (platform/web/files_web.h). Throws `FileError` when they cannot be stored (the site's quota is
/// full, say); the stored files are then as they were.
void persist_files();

}  // namespace engine
