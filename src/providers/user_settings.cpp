/*
 * Reads, saves and shares the user's proxy choice and the host saved per source id.
 * ReadSettingsText keeps the good lines of a file and reports the others; TakeUserSettings loads
 * the file and publishes the result through UseSettings, and SavedHost looks hosts up in
 * CurrentSettings. The published object is const and held by a shared_ptr, so the mutex guards
 * only the pointer, and a reader keeps its snapshot while a new one takes its place. Saving
 * touches only the file: the snapshot changes when UseSettings or TakeUserSettings is called.
 */
#include "providers/user_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "http/header_block.h"
#include "providers/source_registry.h"

namespace brisca {

namespace {

constexpr std::string_view kHostSuffix = ".host";
constexpr std::string_view kProxyKey = "proxy";
// A settings file is a few lines; anything much larger is not one.
constexpr std::uintmax_t kLargestFile = 64 << 10;

// Capitals and dots are refused, so "bt1.host" names a source, while "BT1.host" and "a.b.host" are
// reported as unknown settings.
bool IsSourceId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

struct SettingsSnapshot {
  std::mutex mutex;
  // Starts as an empty object rather than null, so readers can dereference it before settings have
  // been taken.
  std::shared_ptr<const UserSettings> settings = std::make_shared<const UserSettings>();
};

SettingsSnapshot& Snapshot() {
  static SettingsSnapshot snapshot;
  return snapshot;
}

// An unset variable and an empty one look the same to the caller, so an empty BRISCA_SOURCES_DIR
// falls back to the user folder.
std::string VariableValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::optional<ProxyChoice> ParseProxyChoice(std::string_view text) {
  text = TrimBlanks(text);
  // The two words are compared exactly and before the host is parsed; "none:80" is not caught here
  // and goes on as a host with a port.
  if (text == "none") return ProxyChoice{};
  if (text == "system") return ProxyChoice{ProxyMode::kSystem, {}};
  std::optional<std::string> host = HostOfVariableValue(text);
  if (!host || !EndsWithPort(*host)) return std::nullopt;
  return ProxyChoice{ProxyMode::kHostPort, std::move(*host)};
}

std::string ProxyChoiceText(const ProxyChoice& choice) {
  switch (choice.mode) {
    case ProxyMode::kNone:
      return "none";
    case ProxyMode::kSystem:
      return "system";
    case ProxyMode::kHostPort:
      return choice.hostPort;
  }
  // Reached only if mode holds a value that is none of the enumerators.
  return "none";
}

ProxyRoute RouteOf(const ProxyChoice& choice) {
  switch (choice.mode) {
    case ProxyMode::kNone:
      return {};
    case ProxyMode::kSystem:
      return SystemProxyRoute();
    case ProxyMode::kHostPort:
      return ProxyRoute::Through(choice.hostPort);
  }
  return {};
}

SettingsLoad ReadSettingsText(std::string_view text, std::string_view fileName) {
  SettingsLoad load;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // For a last line without a line break, end is npos and substr takes all that remains, so that
    // line is read too.
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto problem = [&](const std::string& what) {
      load.problems.push_back(std::string(fileName) + ":" + std::to_string(number) + ": " + what +
                              " (the line is ignored)");
    };
    // Only the first "=" splits the line; later ones stay in the value.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problem("not \"key = value\"");
      continue;
    }
    const std::string_view key = TrimBlanks(line.substr(0, equals));
    const std::string_view value = TrimBlanks(line.substr(equals + 1));
    if (key == kProxyKey) {
      if (std::optional<ProxyChoice> choice = ParseProxyChoice(value)) {
        load.settings.proxy = std::move(*choice);
      } else {
        problem("proxy: \"" + std::string(value) + "\" is not none, system or host:port");
      }
      continue;
    }
    if (key.ends_with(kHostSuffix) && IsSourceId(key.substr(0, key.size() - kHostSuffix.size()))) {
      const std::string id(key.substr(0, key.size() - kHostSuffix.size()));
      if (std::optional<std::string> host = HostOfVariableValue(value)) {
        // When an id is repeated the last valid line wins; a later invalid one is reported and
        // leaves the earlier host in place.
        load.settings.hosts[id] = std::move(*host);
      } else {
        problem(std::string(key) + ": \"" + std::string(value) +
                "\" is no host (host[:port], without a path, a query or user info)");
      }
      continue;
    }
    problem("unknown setting \"" + std::string(key) + "\"");
  }
  return load;
}

// Nothing is checked here: to be read back, an id must pass IsSourceId and a host must be one
// HostOfVariableValue accepts. The map writes the hosts sorted by id.
std::string SettingsText(const UserSettings& settings) {
  std::string text =
      "# Brisca settings, saved by the window and read by brisca-cli too.\n"
      "# proxy = none | system | host:port; ID.host = host[:port] (below a BRISCA_*_HOST "
      "variable)\n";
  text += "proxy = " + ProxyChoiceText(settings.proxy) + "\n";
  for (const auto& [id, host] : settings.hosts)
    text += id + std::string(kHostSuffix) + " = " + host + "\n";
  return text;
}

std::string UserSettingsFile() {
  if (std::string folder = VariableValue("BRISCA_SOURCES_DIR"); !folder.empty()) {
    return (std::filesystem::path(folder) / kSettingsFileName).string();
  }
  const std::string sources = UserSourcesFolder();
  if (sources.empty()) return {};
  // ".../brisca/sources/" -> ".../brisca/settings.conf"
  std::filesystem::path folder(sources);
  // A path ending in a slash has no file name, and its parent_path only drops that slash:
  // "/h/brisca/sources/" becomes "/h/brisca/sources", from which the next parent_path gives
  // "/h/brisca".
  if (!folder.has_filename()) folder = folder.parent_path();
  return (folder.parent_path() / kSettingsFileName).string();
}

SettingsLoad LoadUserSettings() {
  const std::string path = UserSettingsFile();
  if (path.empty()) return {};
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in || size > kLargestFile) {
    SettingsLoad load;
    // On an error file_size returns the largest uintmax_t, which also exceeds the limit, so the
    // message says "larger" only when there was no error.
    load.problems.push_back(
        path + ": " + (size > kLargestFile && !error ? "larger than 64 KB" : "cannot be read") +
        " (no setting of it is used)");
    return load;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadSettingsText(text, path);
}

std::string SaveUserSettings(const UserSettings& settings) {
  const std::string path = UserSettingsFile();
  if (path.empty()) return "there is no user folder (neither HOME nor XDG_CONFIG_HOME is set)";
  const std::filesystem::path file(path);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return file.parent_path().string() + ": " + error.message();
  // The new file is made in the same folder, so the rename stays within one file system and the
  // old settings remain until the new text is complete.
  const std::filesystem::path fresh = file.string() + ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << SettingsText(settings);
    // Flushing before the check brings out write errors, such as a full disk, that buffered output
    // would hide until the stream closes.
    out.flush();
    if (!out) {
      std::filesystem::remove(fresh, error);
      return fresh.string() + ": cannot be written";
    }
  }
  // The block above has closed the stream by now, so the file is complete when it takes the old
  // one's name.
  std::filesystem::rename(fresh, file, error);
  if (error) return path + ": " + error.message();
  return {};
}

std::shared_ptr<const UserSettings> CurrentSettings() {
  SettingsSnapshot& snapshot = Snapshot();
  std::lock_guard lock(snapshot.mutex);
  return snapshot.settings;
}

void UseSettings(UserSettings settings) {
  // Allocated before the lock is taken, so readers do not wait for it.
  auto fresh = std::make_shared<const UserSettings>(std::move(settings));
  SettingsSnapshot& snapshot = Snapshot();
  std::lock_guard lock(snapshot.mutex);
  snapshot.settings = std::move(fresh);
}

std::vector<std::string> TakeUserSettings() {
  SettingsLoad load = LoadUserSettings();
  // Replaces the snapshot even when the file is missing or could not be read; the settings are
  // then empty and earlier ones no longer apply.
  UseSettings(std::move(load.settings));
  return std::move(load.problems);
}

std::optional<std::string> SavedHost(std::string_view sourceId) {
  // Holding the pointer keeps the map alive during the lookup even if another thread publishes new
  // settings; the host is returned as a copy.
  const std::shared_ptr<const UserSettings> settings = CurrentSettings();
  // The map's default comparison takes only std::string keys, hence the conversion.
  const auto it = settings->hosts.find(std::string(sourceId));
  if (it == settings->hosts.end()) return std::nullopt;
  return it->second;
}

}  // namespace brisca
