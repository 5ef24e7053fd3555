// Desktop entries read with GLib's key-file parser (the format's own reader, locale-aware Name).
#include "platform/desktop_entries.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace vz::platform {
namespace {

namespace fs = std::filesystem;

std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = g_ascii_tolower(c);
  return out;
}

struct Entry {
  std::string wm_class;
  std::string name;
};

std::optional<Entry> read_entry(const fs::path& file) {
  GKeyFile* key_file = g_key_file_new();
  std::optional<Entry> entry;
  if (g_key_file_load_from_file(key_file, file.c_str(), G_KEY_FILE_NONE, nullptr)) {
    const char* group = G_KEY_FILE_DESKTOP_GROUP;
    gchar* type = g_key_file_get_string(key_file, group, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr);
    gchar* wm_class =
        g_key_file_get_string(key_file, group, G_KEY_FILE_DESKTOP_KEY_STARTUP_WM_CLASS, nullptr);
    gchar* name = g_key_file_get_locale_string(key_file, group, G_KEY_FILE_DESKTOP_KEY_NAME,
                                               nullptr, nullptr);
    const bool hidden =
        g_key_file_get_boolean(key_file, group, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
    if (type != nullptr && g_strcmp0(type, G_KEY_FILE_DESKTOP_TYPE_APPLICATION) == 0 && !hidden &&
        wm_class != nullptr && *wm_class != '\0' && name != nullptr && *name != '\0') {
      entry = Entry{wm_class, name};
    }
    g_free(type);
    g_free(wm_class);
    g_free(name);
  }
  g_key_file_free(key_file);
  return entry;
}

// The desktop file id: the path below `applications` with "/" turned into "-".
std::string desktop_id(const fs::path& root, const fs::path& file) {
  std::string id = file.lexically_relative(root).string();
  for (char& c : id) {
    if (c == '/') c = '-';
  }
  return id;
}

std::vector<fs::path> xdg_data_dirs() {
  std::vector<fs::path> dirs;
  if (const char* user = g_get_user_data_dir()) dirs.emplace_back(user);
  for (const gchar* const* dir = g_get_system_data_dirs(); dir != nullptr && *dir != nullptr;
       ++dir) {
    dirs.emplace_back(*dir);
  }
  return dirs;
}

// The folders an index was built from, with their change times; a folder that did not exist is
// kept too, so that creating it is noticed.
using FolderStamps = std::map<fs::path, std::pair<long, long>>;

std::pair<long, long> stamp(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return {-1, -1};
  return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

FolderStamps folder_stamps(const std::vector<fs::path>& data_dirs) {
  FolderStamps stamps;
  for (const fs::path& data : data_dirs) {
    const fs::path root = data / "applications";
    stamps[root] = stamp(root);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec)) stamps[it->path()] = stamp(it->path());
    }
  }
  return stamps;
}

}  // namespace

DesktopEntryIndex DesktopEntryIndex::load(const std::vector<fs::path>& data_dirs) {
  DesktopEntryIndex index;
  std::set<std::string> seen_ids;
  for (const fs::path& data : data_dirs) {
    const fs::path root = data / "applications";
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    std::vector<fs::path> files;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().extension() == ".desktop" && !it->is_directory(ec))
        files.push_back(it->path());
    }
    // Directory order is arbitrary; sort so that the first match for a class is stable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      if (!seen_ids.insert(desktop_id(root, file)).second) continue;  // shadowed by an earlier dir
      auto entry = read_entry(file);
      if (!entry) continue;
      index.by_class_.emplace(entry->wm_class, entry->name);
      index.by_folded_class_.emplace(fold(entry->wm_class), entry->name);
    }
  }
  return index;
}

std::optional<std::string> DesktopEntryIndex::app_name(std::string_view wm_class) const {
  if (wm_class.empty()) return std::nullopt;
  if (auto it = by_class_.find(std::string(wm_class)); it != by_class_.end()) return it->second;
  if (auto it = by_folded_class_.find(fold(wm_class)); it != by_folded_class_.end()) {
    return it->second;
  }
  return std::nullopt;
}

std::optional<std::string> desktop_app_name(std::string_view wm_class) {
  struct Cache {
    std::mutex mutex;
    bool loaded = false;
    FolderStamps stamps;
    DesktopEntryIndex index;
  };
  static Cache cache;
  std::lock_guard lock(cache.mutex);
  const std::vector<fs::path> dirs = xdg_data_dirs();
  if (!cache.loaded) {
    cache.stamps = folder_stamps(dirs);
    cache.index = DesktopEntryIndex::load(dirs);
    cache.loaded = true;
  } else {
    bool changed = false;
    for (const auto& [dir, when] : cache.stamps) {
      if (stamp(dir) != when) {
        changed = true;
        break;
      }
    }
    if (changed) {
      cache.stamps = folder_stamps(dirs);
      cache.index = DesktopEntryIndex::load(dirs);
    }
  }
  return cache.index.app_name(wm_class);
}

}  // namespace vz::platform
