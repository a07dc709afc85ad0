#include "platform/file_io.hpp"

#include <windows.h>

#include <cerrno>

#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "platform/failure.hpp"
#include "platform/partial_names.hpp"
#include "platform/path_join.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows/system_error.hpp"

namespace dotkiln {

namespace {

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool is_directory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the nearest of `folder` and the folders above it that exists is a
// file. Windows says "path not found" when a folder on the way is a file;
// the POSIX build says "Not a directory", which names what to fix.
bool nearest_existing_is_a_file(std::filesystem::path folder) {
  if (!folder.has_filename()) folder = folder.parent_path();  // "tiles\"
  for (; !folder.empty(); folder = folder.parent_path()) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (folder == folder.parent_path()) break;
  }
  return false;
}

// Windows refuses to open a folder as a file with "access denied"; the POSIX
// build says what the user needs to know, that it is a folder.
[[noreturn]] void throw_open_failure(const std::string& path, const std::wstring& wide_path, DWORD error,
                                     const char* folder_operation) {
  if (error == ERROR_ACCESS_DENIED && is_directory(wide_path)) throw Failure{folder_operation, path, "Is a directory"};
  // With a file at a, opening a\b\c.txt tests a\b, finds nothing there, then tests a and reports
  // "Not a directory".
  if (error == ERROR_PATH_NOT_FOUND && nearest_existing_is_a_file(std::filesystem::path(wide_path).parent_path()))
    throw Failure{"open", path, "Not a directory"};
  throw_windows_failure("open", path, error);
}

// ReadFile and WriteFile take a 32-bit count.
constexpr std::size_t largest_transfer = 1u << 30;

}  // namespace

// Pipes and devices have no size to ask for, so they give 0, as do an empty file and a failed
// query. A 0 therefore does not mean that there is nothing to read.
std::size_t file_size_hint(FileHandle file) {
  LARGE_INTEGER size{};
  if (GetFileType(handle_of(file)) == FILE_TYPE_DISK && GetFileSizeEx(handle_of(file), &size) && size.QuadPart > 0)
    return static_cast<std::size_t>(size.QuadPart);
  return 0;
}

FileHandle open_input_file(const std::string& path) {
  const std::wstring wide_path = wide_from_utf8(path);
  HANDLE file = CreateFileW(wide_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw_open_failure(path, wide_path, GetLastError(), "read");
  // A pipe or a device (CON, COM1) could wait for ever or never end: only files are read.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    throw Failure{"open", path, not_a_file_reason};
  }
  return reinterpret_cast<FileHandle>(file);
}

std::size_t read_some(FileHandle file, const std::string& path, char* data, std::size_t size) {
  DWORD count = 0;
  // The cap keeps the cast to DWORD from cutting off high bits. A capped read only returns fewer
  // bytes, so a caller reads on until it gets 0.
  const DWORD wanted = static_cast<DWORD>(size < largest_transfer ? size : largest_transfer);
  if (!ReadFile(handle_of(file), data, wanted, &count, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer has closed it reports an error rather than a count of 0; here that is
    // simply the end of the data.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    throw_windows_failure("read", path, error);
  }
  return count;
}

FileHandle create_output_file(const std::string& path) {
  const std::wstring wide_path = wide_from_utf8(path);
  // CREATE_ALWAYS empties an existing file at once, so its earlier content is gone before the
  // first write.
  HANDLE file = CreateFileW(wide_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw_open_failure(path, wide_path, GetLastError(), "open");
  return reinterpret_cast<FileHandle>(file);
}

void write_all(FileHandle file, const std::string& path, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(size < largest_transfer ? size : largest_transfer);
    if (!WriteFile(handle_of(file), data, wanted, &count, nullptr)) throw_windows_failure("write", path, GetLastError());
    // A write may take fewer bytes than asked, so both move on by what was really written. With
    // the cap of 1 GiB, 3 GiB take at least three rounds.
    data += count;
    size -= count;
  }
}

void close_file(FileHandle file, const std::string& path) {
  // A failed close is reported here, whereas release_file ignores it and so can run while another
  // failure is being thrown.
  if (!CloseHandle(handle_of(file))) throw_windows_failure("close", path, GetLastError());
}

void release_file(FileHandle file) noexcept { CloseHandle(handle_of(file)); }

// Links on Windows need a right most users lack; a rename takes the path's place.
std::string rename_target(const std::string& path) { return path; }

namespace {

// A new file beside `path`, named by partial_file_name with a random tag and
// `suffix`, made with CREATE_NEW (nothing there before is opened) and the
// access, sharing and flags given; a taken name is tried again with another tag.
struct NewFile {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::string path;
  std::string name;
};
NewFile create_new_beside(const std::string& path, const std::string& suffix, DWORD access, DWORD share,
                          DWORD flags) {
  const std::size_t name_start = last_step_start(path);
  std::random_device random;
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS); ++attempt) {
    std::string tag;
    for (std::size_t i = 0; i < partial_tag_size; ++i) tag += partial_tag_letters[random() % partial_tag_letters.size()];
    // 255 bytes of UTF-8 are never more than the 255 UTF-16 units a name may hold.
    const std::string partial = partial_file_name(path.substr(name_start), tag, suffix, 255);
    if (partial.empty()) throw_windows_failure("open", path, ERROR_FILENAME_EXCED_RANGE);
    NewFile made{INVALID_HANDLE_VALUE, path.substr(0, name_start) + partial, partial};
    made.handle = CreateFileW(wide_from_utf8(made.path).c_str(), access, share, nullptr, CREATE_NEW, flags, nullptr);
    if (made.handle != INVALID_HANDLE_VALUE) return made;
    error = GetLastError();
  }
  throw_windows_failure("open", path, error);
}

}  // namespace

std::string create_file_beside(const std::string& path, const std::string& suffix) {
  const NewFile made = create_new_beside(path, suffix, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL);
  CloseHandle(made.handle);
  return made.path;
}

Replacement begin_replacement(const std::string& path) {
  const std::wstring wide_path = wide_from_utf8(path);
  // A device (NUL, CON) is written in place; a folder too, where opening it
  // fails as it always did.
  HANDLE existing = CreateFileW(wide_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = GetFileType(existing) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(existing, &information) &&
                         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(existing);
    if (!regular) return {};  // written in place
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
      throw Failure{"open", path, windows_error_reason(ERROR_ACCESS_DENIED)};
    // Held open without sharing for writing: say so now, as opening it would.
    HANDLE probe = CreateFileW(wide_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) throw_windows_failure("open", path, GetLastError());
    CloseHandle(probe);
  }
  // Made new and kept open, no reparse point followed: never opened again by name.
  const NewFile made = create_new_beside(path, "", GENERIC_READ | GENERIC_WRITE | DELETE,
                                         FILE_SHARE_READ | FILE_SHARE_DELETE,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  Replacement replacement;
  replacement.path = made.path;
  replacement.file = reinterpret_cast<FileHandle>(made.handle);
  replacement.name = made.name;
  replacement.target_name = path.substr(last_step_start(path));
  return replacement;
}

void finish_replacement(Replacement& replacement, const std::string& path) {
  HANDLE file = handle_of(replacement.file);
  replacement.file = -1;
  if (!CloseHandle(file)) throw_windows_failure("close", path, GetLastError());
  replace_file(replacement.path, path);
  replacement = {};
}

void abandon_replacement(Replacement& replacement) noexcept {
  if (replacement.file != -1) CloseHandle(handle_of(replacement.file));
  if (!replacement.path.empty()) DeleteFileW(wide_from_utf8(replacement.path).c_str());
  replacement = {};
}


void replace_file(const std::string& replacement, const std::string& path) {
  // A device or folder keeps its place.
  const PathKind kind = path_kind(path);
  if (kind != PathKind::regular && kind != PathKind::missing)
    throw Failure{"rename", path, "not a regular file, so it is not replaced"};
  // Write-through makes the call return only once the move has reached the disk. Afterwards the
  // replacement's own name is gone.
  if (!MoveFileExW(wide_from_utf8(replacement).c_str(), wide_from_utf8(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw_windows_failure("rename", path, GetLastError());
}

// The folder's handle, held without FILE_SHARE_DELETE, keeps its path the
// folder it opened: the file is made there by name.
Replacement begin_replacement_in(FileHandle, const std::string& folder_path, const std::string& name) {
  const std::string path = path_join(folder_path, name);
  const DWORD attributes = GetFileAttributesW(wide_from_utf8(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
    throw Failure{"open", path, "not a regular file, so it is not replaced"};
  Replacement replacement = begin_replacement(path);
  if (replacement.path.empty()) throw Failure{"open", path, "not a regular file, so it is not replaced"};
  return replacement;
}

void remove_in_folder(FileHandle, const std::string& folder_path, const std::string& name) noexcept {
  remove_file(path_join(folder_path, name));
}

void remove_file(const std::string& path) noexcept { DeleteFileW(wide_from_utf8(path).c_str()); }

FileStamp file_stamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide_from_utf8(path).c_str(), GetFileExInfoStandard, &data)) return {};
  // Size and time come as two 32-bit halves: a high half of 1 and a low half of 5 make 4294967301.
  // The time counts steps of 100 nanoseconds.
  const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  const std::int64_t written = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime);
  return {true, size, written, 0};
}

std::string make_temporary_file(const std::string& stem) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) throw_windows_failure("open", "the temporary folder", GetLastError());
  wchar_t name[MAX_PATH + 1];
  const std::wstring prefix = wide_from_utf8(stem);
  // Given 0 as the number, Windows picks a free name and creates the file empty. It uses no more
  // than the first three characters of the stem.
  if (GetTempFileNameW(folder, prefix.c_str(), 0, name) == 0)
    throw_windows_failure("open", utf8_from_wide(folder), GetLastError());
  return utf8_from_wide(name);
}

std::string working_directory() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : utf8_from_wide(folder.wstring());
}

void check_replaceable(const std::string& path, bool renamed) {
  const PathKind kind = path_kind(path);
  // A name longer than a folder takes fails only when the file is made: found here.
  if (kind == PathKind::missing && wide_from_utf8(path.substr(last_step_start(path))).size() > 255)
    throw_windows_failure("open", path, ERROR_FILENAME_EXCED_RANGE);
  if (kind != PathKind::regular) return;
  // Opened as the write (or the rename) would open it, and closed again at once.
  HANDLE file = CreateFileW(wide_from_utf8(path).c_str(), GENERIC_WRITE | (renamed ? DELETE : 0),
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw_windows_failure("open", path, GetLastError());
  CloseHandle(file);
}

PathKind path_kind(const std::string& path) {
  const std::wstring wide_path = wide_from_utf8(path);
  HANDLE existing = CreateFileW(wide_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return PathKind::missing;
    // A file another program holds open without sharing is still a file.
    const DWORD attributes = GetFileAttributesW(wide_path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::unknown;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::directory : PathKind::regular;
  }
  const DWORD type = GetFileType(existing);
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = type == FILE_TYPE_DISK && GetFileInformationByHandle(existing, &information);
  CloseHandle(existing);
  // The type is judged before `known`, because a console or a pipe has no file information and
  // would otherwise come out as unknown.
  if (type == FILE_TYPE_CHAR) return PathKind::character_device;
  if (type != FILE_TYPE_DISK) return PathKind::other;
  if (!known) return PathKind::unknown;
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::directory : PathKind::regular;
}

PathState path_state(const std::string& path) {
  if (GetFileAttributesW(wide_from_utf8(path).c_str()) != INVALID_FILE_ATTRIBUTES) return PathState::exists;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathState::missing : PathState::unknown;
}

bool make_directories(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(wide_from_utf8(path)), error);
  // The return value of create_directories is false for folders that are already there, so only
  // the error code tells success from failure.
  return !error;
}

std::vector<std::string> list_directory(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(std::filesystem::path(wide_from_utf8(path)), error);
  // A failed step sets the error and ends the loop. The names gathered until then are dropped,
  // since the branch below either throws or returns an empty list.
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    names.push_back(utf8_from_wide(entry->path().filename().wstring()));
  if (error) {
    // The path itself is tested, not its parent, because here the path may be the file. A folder
    // that is merely missing lists as empty.
    if (nearest_existing_is_a_file(std::filesystem::path(wide_from_utf8(path))))
      throw Failure{"list", path, "Not a directory"};
    if (path_state(path) == PathState::missing) return {};
    throw Failure{"list", path, error.message()};
  }
  return names;
}

}  // namespace dotkiln
