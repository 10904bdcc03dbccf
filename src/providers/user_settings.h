#pragma once
// The settings the window saves and both programs read: per source id only the host a user
// entered (never a copy of the definition, so a later revision of a built-in still arrives),
// and the proxy. One small file of "key = value" lines:
//
//   # Brisca settings
//   proxy = none | system | host:port
//   bt1.host = torrents.example.org:8080
//
// It lives beside the user's definitions: in $BRISCA_SOURCES_DIR when that is set, else in
// the folder above UserSourcesFolder() ($XDG_CONFIG_HOME/brisca/ or ~/.config/brisca/).
//
// The process-wide copy is a snapshot taken between searches (the window before each search
// and after a save, brisca-cli once at its start): a run reads it under a lock, and a new
// snapshot replaces the old one whole.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/proxy_route.h"

namespace brisca {

inline constexpr char kSettingsFileName[] = "settings.conf";

enum class ProxyMode { kNone, kHostPort, kSystem };

struct ProxyChoice {
  ProxyMode mode = ProxyMode::kNone;
  std::string hostPort;  // for kHostPort
  bool operator==(const ProxyChoice&) const = default;
};

// "none", "system" or "host[:port]" (as HostOfVariableValue reads a host; a port is
// required); nullopt for anything else.
std::optional<ProxyChoice> ParseProxyChoice(std::string_view text);
std::string ProxyChoiceText(const ProxyChoice& choice);
// The route of every request: direct, the one proxy, or the environment's (read now).
ProxyRoute RouteOf(const ProxyChoice& choice);

struct UserSettings {
  std::map<std::string, std::string> hosts;  // source id -> "host[:port]"
  ProxyChoice proxy;
  bool operator==(const UserSettings&) const = default;
};

struct SettingsLoad {
  UserSettings settings;
  // UTF-8, one per line left out: "FILE:LINE: what is wrong". A line that cannot be read
  // is ignored, the others still count.
  std::vector<std::string> problems;
};

// Reads the text of a settings file; `fileName` is for the messages.
SettingsLoad ReadSettingsText(std::string_view text, std::string_view fileName);
// The file's text for `settings`; ReadSettingsText reads it back to the same settings.
std::string SettingsText(const UserSettings& settings);

// The settings file's path; empty when there is no user folder.
std::string UserSettingsFile();
// The file's settings; a missing file is no problem (no settings).
SettingsLoad LoadUserSettings();
// Writes the file whole (a new file renamed over the old one, the folder made when missing).
// Returns an empty text, or the UTF-8 reason it could not be written.
std::string SaveUserSettings(const UserSettings& settings);

// The snapshot every run reads; empty settings until one is taken.
std::shared_ptr<const UserSettings> CurrentSettings();
void UseSettings(UserSettings settings);
// LoadUserSettings into the snapshot; returns its problems.
std::vector<std::string> TakeUserSettings();

// The host the user saved for source `sourceId`, or nullopt.
std::optional<std::string> SavedHost(std::string_view sourceId);

}  // namespace brisca
