// The kept records of one signed-in user: what the page has not yet delivered to the backend,
// each record an entry of its own under an id the page gives it. One owner-only file per user,
// kept-records/<SHA-256 of the user, hex>.json in the application data folder, so no text of the
// user ever reaches a path. Every change replaces the whole file atomically (a temporary file in
// the same folder, flushed and renamed over it), so a failed write leaves the old file whole and
// is reported.
//
// The file is a JSON array with one entry a line, {"id":...,"record":...}, in the order the
// entries were first kept. A file that is not that array as a whole (cut short, overwritten) is
// moved aside to <name>.json.bad and every line of it that is still a whole entry is kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "common/result.h"

namespace vz::records {

inline constexpr const char* kKeptRecordsFolder = "kept-records";
inline constexpr std::size_t kMaxUserLength = 256;  // characters (Unicode code points)
inline constexpr std::size_t kMaxIdLength = 128;    // characters (Unicode code points)
inline constexpr std::size_t kMaxEntries = 2000;
inline constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
// How many moved-aside copies one user's file may have: <name>.json.bad, then .bad.1 to .bad.9.
inline constexpr int kMaxAsideCopies = 10;

inline constexpr std::string_view kSaveFailed = "The kept records could not be saved: ";

struct KeptEntry {
  std::string id;
  Json record;
};

// A line for standard error; never holds record content.
using Warn = std::function<void(std::string_view line)>;

// The user's file name without its extension: SHA-256 of the user's UTF-8 bytes, lower-case hex.
std::string user_file_stem(std::string_view user);

// `folder`/<stem>.json.
std::filesystem::path user_file(const std::filesystem::path& folder, std::string_view user);

// The entries of the file, in order; none when there is no file. Never fails for what the file
// holds: entries that are not {"id": text of at most 128 characters, "record": any value} and
// later entries with an id already read are dropped; a file that is not the store's array as a
// whole is moved aside first (then its whole lines are read). A file that cannot be read gives no
// entries. Each of these says so through `warn`, naming the file but nothing it holds.
std::vector<KeptEntry> load(const std::filesystem::path& file, const Warn& warn);

// The reply of load_kept_records: {"entries":[{"id":...,"record":...},...]}.
Json entries_json(const std::vector<KeptEntry>& entries);

// Drops the entries of the ids in `drop`, then adds each of `put` (replacing, in place, an entry
// of the same id), and replaces the file with the result. Fails, leaving the file as it was, with
// kSaveFailed and the reason: the file exists but cannot be read, the result would hold more than
// kMaxEntries entries or kMaxFileBytes of text, or a step of the write failed (the system's text).
Status update(const std::filesystem::path& file, std::vector<KeptEntry> put,
              const std::vector<std::string>& drop, const Warn& warn);

// The file's text for these entries.
std::string file_text(const std::vector<KeptEntry>& entries);

}  // namespace vz::records
