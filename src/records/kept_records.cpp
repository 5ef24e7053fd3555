// Reading, mending and replacing one user's kept-records file.
#include "records/kept_records.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <unordered_set>

#include "common/files.h"
#include "common/hex.h"
#include "common/os_error.h"
#include "common/utf8.h"

namespace vz::records {
namespace {

constexpr mode_t kFileMode = 0600;

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool id_fits(std::string_view id) { return utf8::code_point_count(id) <= kMaxIdLength; }

// Takes `value` as an entry when it has the entry's form and an id not seen yet. Returns false
// when it was dropped.
bool take_entry(Json& value, std::vector<KeptEntry>& entries,
                std::unordered_set<std::string>& seen) {
  if (!value.is_object()) return false;
  auto id = value.find("id");
  auto record = value.find("record");
  if (id == value.end() || record == value.end() || !id->is_string()) return false;
  std::string text = id->get<std::string>();
  if (!id_fits(text) || !seen.insert(text).second) return false;
  entries.push_back(KeptEntry{std::move(text), std::move(*record)});
  return true;
}

// The whole lines of a damaged file that are still entries: the file writes one entry a line,
// each but the last followed by a comma.
std::vector<KeptEntry> salvage_lines(std::string_view text, std::size_t& dropped) {
  std::vector<KeptEntry> entries;
  std::unordered_set<std::string> seen;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == ',') line = trimmed(line.substr(0, line.size() - 1));
    if (line.empty() || line == "[" || line == "]") continue;
    Json value = parse_json(line);
    if (value.is_discarded() || !take_entry(value, entries, seen)) ++dropped;
  }
  return entries;
}

// Moves a damaged file aside under the first free name (.bad, .bad.1, ... .bad.9; the last is
// replaced once all are taken), so that what it holds is never destroyed.
Result<std::filesystem::path> move_aside(const std::filesystem::path& file) {
  for (int n = 0; n < kMaxAsideCopies; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    const bool last = n + 1 == kMaxAsideCopies;
    const unsigned flags = last ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), flags) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno == EINVAL && !last) {
      // A file system without the flag: look first, then rename.
      struct stat st {};
      if (::lstat(aside.c_str(), &st) == 0) continue;
      if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
    }
    return fail(os_error_text(errno));
  }
  return fail(os_error_text(EEXIST));
}

std::string file_label(const std::filesystem::path& file) { return file.filename().string(); }

// What could be read of the file, and why it must not be replaced when it must not: it exists but
// could not be read, or it is damaged and could not be moved aside.
struct ReadOutcome {
  std::vector<KeptEntry> entries;
  std::string keep_reason;
};

ReadOutcome unreadable(int code) { return ReadOutcome{{}, os_error_text(code)}; }

ReadOutcome read_store(const std::filesystem::path& file, const Warn& warn) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return unreadable(errno);
  }
  const std::string label = file_label(file);
  if (!S_ISREG(st.st_mode)) return unreadable(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  std::string text;
  if (static_cast<std::uintmax_t>(st.st_size) <= kMaxFileBytes * 2) {
    auto content = files::read_file(file);
    if (!content) return ReadOutcome{{}, content.error()};
    text = std::move(*content);
    Json whole = parse_json(text);
    if (whole.is_array()) {
      std::vector<KeptEntry> entries;
      std::unordered_set<std::string> seen;
      std::size_t dropped = 0;
      for (Json& value : whole) {
        if (!take_entry(value, entries, seen)) ++dropped;
      }
      if (dropped > 0) {
        warn("Kept records: dropped " + std::to_string(dropped) + " unreadable entr" +
             (dropped == 1 ? "y" : "ies") + " of " + label);
      }
      return ReadOutcome{std::move(entries), {}};
    }
  }
  // Not the store's array as a whole: cut short, overwritten, or far larger than the store ever
  // writes (then it is not read at all).
  std::size_t dropped = 0;
  ReadOutcome outcome{salvage_lines(text, dropped), {}};
  const std::string counts = std::to_string(outcome.entries.size()) +
                             " entries were read back from it, " + std::to_string(dropped) +
                             " lines were not";
  auto aside = move_aside(file);
  if (!aside) {
    outcome.keep_reason = aside.error();
    warn("Kept records: " + label + " is damaged and could not be moved aside (" + aside.error() +
         "); " + counts);
  } else {
    warn("Kept records: " + label + " was damaged and was moved to " + file_label(*aside) + "; " +
         counts);
    // What was read back is kept in a sound file at once, not only by the next change.
    auto written = files::replace_file(file, file_text(outcome.entries), kFileMode);
    if (!written) warn("Kept records: " + label + " could not be written: " + written.error());
  }
  return outcome;
}

}  // namespace

std::string user_file_stem(std::string_view user) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(user.data(), user.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    return {};
  }
  return hex_text(digest, length);
}

std::filesystem::path user_file(const std::filesystem::path& folder, std::string_view user) {
  return folder / (user_file_stem(user) + ".json");
}

std::vector<KeptEntry> load(const std::filesystem::path& file, const Warn& warn) {
  ReadOutcome outcome = read_store(file, warn);
  if (outcome.entries.empty() && !outcome.keep_reason.empty()) {
    warn("Kept records: " + file_label(file) + " could not be read: " + outcome.keep_reason);
  }
  return std::move(outcome.entries);
}

Json entries_json(const std::vector<KeptEntry>& entries) {
  Json list = Json::array();
  for (const KeptEntry& entry : entries) {
    Json item = Json::object();
    item["id"] = entry.id;
    item["record"] = entry.record;
    list.push_back(std::move(item));
  }
  Json reply = Json::object();
  reply["entries"] = std::move(list);
  return reply;
}

std::string file_text(const std::vector<KeptEntry>& entries) {
  std::string text = "[\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Json item = Json::object();
    item["id"] = entries[i].id;
    item["record"] = entries[i].record;
    text += to_compact_json(item);
    text += i + 1 < entries.size() ? ",\n" : "\n";
  }
  text += "]\n";
  return text;
}

Status update(const std::filesystem::path& file, std::vector<KeptEntry> put,
              const std::vector<std::string>& drop, const Warn& warn) {
  const std::string failed(kSaveFailed);
  for (const KeptEntry& entry : put) {
    if (!id_fits(entry.id)) {
      return fail(failed + "an id is longer than " + std::to_string(kMaxIdLength) + " characters");
    }
  }
  ReadOutcome current = read_store(file, warn);
  if (!current.keep_reason.empty()) return fail(failed + current.keep_reason);
  std::vector<KeptEntry>& entries = current.entries;

  if (!drop.empty()) {
    const std::unordered_set<std::string> dropped(drop.begin(), drop.end());
    std::erase_if(entries, [&](const KeptEntry& e) { return dropped.contains(e.id); });
  }
  for (KeptEntry& entry : put) {
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const KeptEntry& e) { return e.id == entry.id; });
    if (same != entries.end()) {
      same->record = std::move(entry.record);
    } else {
      entries.push_back(std::move(entry));
    }
  }
  if (entries.size() > kMaxEntries) {
    return fail(failed + "it would hold " + std::to_string(entries.size()) +
                " records, more than " + std::to_string(kMaxEntries));
  }
  const std::string text = file_text(entries);
  if (text.size() > kMaxFileBytes) {
    return fail(failed + "it would hold " + std::to_string(text.size()) + " bytes, more than " +
                std::to_string(kMaxFileBytes));
  }
  auto written = files::replace_file(file, text, kFileMode);
  if (!written) return fail(failed + written.error());
  return ok_status();
}

}  // namespace vz::records
