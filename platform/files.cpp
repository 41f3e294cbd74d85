#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
    return std::system_category().message(err);
}

[[noreturn]] void fail(const fs::path& path, const std::string& what, int err) {
    throw FileError(path, what + " " + path.string() + ": " + reason(err));
}

/// Closes a descriptor once, on every path out of a scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    /// Closes now and reports the error close() gave (a late write error shows up here).
    int close_now() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

void write_all(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void sync_folder(const fs::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) fail(folder, "cannot open the folder", errno);
    // Some file systems refuse fsync on folders; the rename itself has happened, so that is no loss.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP) fail(folder, "cannot flush", errno);
}

fs::path folder_of(const fs::path& path) {
    fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

std::optional<fs::path> default_data_folder() {
    // The same place a desktop's per-user application data goes.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "pasturine";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "pasturine";
    return std::nullopt;
}

fs::path default_content_folder() {
#ifdef PASTURINE_CONTENT_DIR
    return fs::path(PASTURINE_CONTENT_DIR);
#else
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::absolute("content", ec);
    return exe.parent_path() / "content";
#endif
}

namespace {
std::atomic<bool> folders_read_only{false};
}  // namespace

void pretend_folders_read_only(bool on) { folders_read_only = on; }

void ensure_writable_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw FileError(folder, "cannot create the data folder " + folder.string() + ": " + ec.message());
    if (!fs::is_directory(folder, ec))
        throw FileError(folder, "the data folder " + folder.string() + " is not a folder");

    // Permission bits do not tell the whole story (read-only mounts, full disks, ownership), so try it.
    static std::atomic<unsigned> counter{0};
    fs::path probe = folder / (".write-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    int fd = folders_read_only ? -1 : ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        int err = folders_read_only ? EROFS : errno;
        std::string message = "cannot write in the data folder " + folder.string() + ": " + reason(err);
        // A folder that is there but refuses writes can still be read; anything else (a full
        // disk, say) is a trouble of its own.
        if (err == EROFS || err == EACCES || err == EPERM) throw ReadOnlyFolder(folder, message);
        throw FileError(folder, message);
    }
    ::close(fd);
    ::unlink(probe.c_str());
}

DataFolderResult prepare_data_folders(const std::optional<fs::path>& data_dir,
                                      const std::optional<fs::path>& content_dir) {
    DataFolderResult result;
    if (data_dir && data_dir->empty()) {
        result.error = "no data folder: the folder name given is empty";
        return result;
    }
    std::optional<fs::path> data = data_dir ? data_dir : default_data_folder();
    if (!data) {
        result.error = "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR";
        return result;
    }
    std::error_code ec;
    result.folders.data = fs::absolute(*data, ec).lexically_normal();
    if (ec) result.folders.data = *data;
    result.folders.content = fs::absolute(content_dir ? *content_dir : default_content_folder(), ec);
    try {
        ensure_writable_folder(result.folders.data);
    } catch (const ReadOnlyFolder& e) {
        result.read_only = e.what();
    } catch (const FileError& e) {
        result.error = e.what();
    }
    return result;
}

bool file_exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string read_file(const fs::path& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(path, "cannot read", errno);
    std::string content;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot read", errno);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

void write_file_atomic(const fs::path& path, std::string_view content) {
    // Only a regular file can be replaced by a rename: renaming over a device, a pipe or a socket
    // would put a regular file in its place (a device node in /dev, say). Those are written as
    // they are, in place.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (S_ISDIR(target.st_mode)) throw FileError(path, "cannot write " + path.string() + ": it is a folder");
        Fd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (fd.get() < 0) fail(path, "cannot write", errno);
        write_all(fd.get(), content, path);
        if (int err = fd.close_now(); err != 0) fail(path, "cannot write", err);
        return;
    }

    static std::atomic<unsigned> counter{0};
    const fs::path folder = folder_of(path);
    // A hidden name in the same folder: rename() is only atomic within one file system.
    const fs::path temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                    "-" + std::to_string(counter++));

    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) fail(path, "cannot write", errno);
    try {
        write_all(fd.get(), content, path);
        if (::fsync(fd.get()) != 0) fail(path, "cannot flush", errno);
        if (int err = fd.close_now(); err != 0) fail(path, "cannot write", err);
        if (::rename(temp.c_str(), path.c_str()) != 0) fail(path, "cannot replace", errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The new name is only durable once the folder entry itself has reached the disk.
    sync_folder(folder);
}

void move_file_atomic(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) fail(to, "cannot replace", errno);
    sync_folder(folder_of(to));
}

FolderCopy::FolderCopy(const fs::path& from, const std::function<bool(const std::string&)>& wanted) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) throw FileError(from, "cannot find a temporary folder: " + ec.message());
    std::string pattern = (temp / "pasturine-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail(temp, "cannot make a folder in", errno);
    path_ = pattern;
    fs::directory_iterator it(from, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!wanted(name) || !it->is_regular_file(kind)) continue;
        try {
            write_file_atomic(path_ / name, read_file(it->path()));
        } catch (const FileError& e) {
            missed_ += std::string(e.what()) + "\n";
        }
    }
    if (ec) missed_ += "cannot list " + from.string() + ": " + ec.message() + "\n";
}

FolderCopy::~FolderCopy() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

#ifndef __EMSCRIPTEN__
// The browser's own is in platform/web/files_web.cpp.
void persist_files() {}
#endif

std::string unreadable_aside_name(const std::string& base, const std::function<bool(const std::string&)>& taken) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string first = base + ".unreadable-" + stamp;
    std::string name = first;
    for (int n = 2; taken(name); ++n) name = first + "-" + std::to_string(n);
    return name;
}

}  // namespace engine
