// The settings file the window writes and both programs read: which host a source uses
// (its variable, then the saved host, then its definition's), the proxy choice, and lines or
// files that cannot be read, which are left out with a message and never stop a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "providers/search_run.h"
#include "providers/source_interpreter.h"
#include "providers/source_registry.h"
#include "providers/source_verdict.h"
#include "providers/user_settings.h"
#include "support/loopback_site.h"
#include "support/recording_surface.h"
#include "support/sources_folder.h"
#include "support/torrent_a_emulator.h"
#include "text/gbk.h"

namespace brisca {
namespace {

using testkit::SetEnvironment;

class UserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironment("BRISCA_SOURCES_DIR", folder_.Path());
    SetEnvironment("BRISCA_TORRENT_A_HOST", "");
  }
  void TearDown() override {
    UseSettings({});
    SetEnvironment("BRISCA_SOURCES_DIR", "");
    SetEnvironment("BRISCA_TORRENT_A_HOST", "");
  }
  const SourceDefinition& Bt1() const { return *Sources().Find("bt1"); }

  testkit::SourcesFolder folder_;
};

TEST_F(UserSettingsTest, TheVariableWinsOverTheSavedHostWhichWinsOverTheDefinition) {
  struct Case {
    const char* variable;
    const char* saved;
    const char* host;
    HostOrigin origin;
  };
  const Case cases[] = {
      {"", "", "torrent-index-a.invalid", HostOrigin::kDefinition},
      {"", "saved.example:81", "saved.example:81", HostOrigin::kSaved},
      {"var.example", "saved.example:81", "var.example", HostOrigin::kVariable},
      {"http://var.example:82/", "", "var.example:82", HostOrigin::kVariable},
      // A refused value still wins, as it stands: the source then refuses to run.
      {"var.example/path", "saved.example", "var.example/path", HostOrigin::kVariable},
  };
  for (const Case& c : cases) {
    SetEnvironment("BRISCA_TORRENT_A_HOST", c.variable);
    UserSettings settings;
    if (*c.saved != '\0') settings.hosts["bt1"] = c.saved;
    UseSettings(settings);
    EXPECT_EQ(EffectiveHost(Bt1()), c.host) << c.variable << " / " << c.saved;
    EXPECT_EQ(EffectiveHostOrigin(Bt1()), c.origin) << c.variable << " / " << c.saved;
  }
  // A saved host makes a placeholder source runnable; another source's saved host does not.
  SetEnvironment("BRISCA_TORRENT_A_HOST", "");
  UserSettings other;
  other.hosts["bt2"] = "b.example";
  UseSettings(other);
  EXPECT_TRUE(NotConfiguredReason(Bt1(), "pan.baidu.com"));
  other.hosts["bt1"] = "a.example";
  UseSettings(other);
  EXPECT_FALSE(NotConfiguredReason(Bt1(), "pan.baidu.com"));
}

TEST_F(UserSettingsTest, ASavedHostTakenBetweenSearchesReachesTheNextRun) {
  testkit::TorrentAEmulator site;
  site.SetCountText("2");
  site.SetHits(testkit::TorrentAEmulator::NumberedHits(2));
  UserSettings settings;
  settings.hosts["bt1"] = site.HostPort();
  ASSERT_EQ(SaveUserSettings(settings), "");
  EXPECT_EQ(UserSettingsFile(), folder_.PathOf("settings.conf"));

  testkit::RecordingSurface surface;
  surface.SetKeyword(Gbk("电影"));
  // Saved, not yet taken: the run still has the old snapshot and sends nothing.
  surface.Run(DescribeSource(Bt1()));
  EXPECT_EQ(site.Site().RequestCount(), 0);
  EXPECT_TRUE(TakeUserSettings().empty());
  surface.Run(DescribeSource(Bt1()));
  EXPECT_EQ(surface.Results().RowCount(), 2);
  EXPECT_GT(site.Site().RequestCount(), 0);
}

TEST_F(UserSettingsTest, LinesThatCannotBeReadAreLeftOutWithAMessage) {
  const SettingsLoad load = ReadSettingsText(
      "# a comment\n"
      "\n"
      "  bt1.host =  http://a.example:8080/  \r\n"
      "bt2.host = b.example/path\n"
      "proxy = 127.0.0.1\n"
      "colour = blue\n"
      "just words\n"
      "Bad Id.host = c.example\n"
      "web.host = w.example\n",
      "settings.conf");
  EXPECT_EQ(load.settings.hosts.size(), 2u);
  EXPECT_EQ(load.settings.hosts.at("bt1"), "a.example:8080");
  EXPECT_EQ(load.settings.hosts.at("web"), "w.example");
  EXPECT_EQ(load.settings.proxy, ProxyChoice{});  // the bad line leaves the default
  const std::vector<std::string> expected = {
      "settings.conf:4: bt2.host: \"b.example/path\" is no host (host[:port], without a path, a "
      "query or user info) (the line is ignored)",
      "settings.conf:5: proxy: \"127.0.0.1\" is not none, system or host:port (the line is "
      "ignored)",
      "settings.conf:6: unknown setting \"colour\" (the line is ignored)",
      "settings.conf:7: not \"key = value\" (the line is ignored)",
      "settings.conf:8: unknown setting \"Bad Id.host\" (the line is ignored)",
  };
  EXPECT_EQ(load.problems, expected);

  // Bytes that are no text at all: every line refused, nothing used, no crash.
  const SettingsLoad garbage = ReadSettingsText(std::string("\xff\xfe\0=\x01\n=\n", 8), "g");
  EXPECT_TRUE(garbage.settings.hosts.empty());
  EXPECT_EQ(garbage.problems.size(), 2u);
}

TEST_F(UserSettingsTest, WhatIsSavedReadsBackAndAFileThatCannotBeReadIsNamed) {
  UserSettings settings;
  settings.hosts["bt1"] = "a.example:8080";
  settings.hosts["web"] = "[::1]:81";
  settings.proxy = {ProxyMode::kHostPort, "127.0.0.1:3128"};
  ASSERT_EQ(SaveUserSettings(settings), "");
  const SettingsLoad load = LoadUserSettings();
  EXPECT_TRUE(load.problems.empty());
  EXPECT_EQ(load.settings, settings);
  EXPECT_FALSE(std::filesystem::exists(folder_.PathOf("settings.conf.new")));

  // No file: no settings, no problem.
  std::filesystem::remove(folder_.PathOf("settings.conf"));
  EXPECT_TRUE(LoadUserSettings().problems.empty());

  // A folder in the file's place, or a file far too large: named, and nothing of it used.
  std::filesystem::create_directory(folder_.PathOf("settings.conf"));
  SettingsLoad refused = LoadUserSettings();
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_NE(refused.problems[0].find(folder_.PathOf("settings.conf") + ": cannot be read"),
            std::string::npos)
      << refused.problems[0];
  EXPECT_NE(SaveUserSettings(settings), "");  // cannot be replaced either, and says so
  std::filesystem::remove(folder_.PathOf("settings.conf"));
  {
    std::ofstream big(folder_.PathOf("settings.conf"));
    big << "bt1.host = a.example\n" << std::string(100000, '#') << "\n";
  }
  refused = LoadUserSettings();
  ASSERT_EQ(refused.problems.size(), 1u);
  EXPECT_NE(refused.problems[0].find("larger than 64 KB"), std::string::npos);
  EXPECT_TRUE(refused.settings.hosts.empty());
}

TEST(ProxyChoiceTest, NoneSystemOrAHostWithItsPort) {
  struct Case {
    const char* text;
    std::optional<ProxyChoice> choice;
  };
  const Case cases[] = {
      {"none", ProxyChoice{}},
      {" system ", ProxyChoice{ProxyMode::kSystem, {}}},
      {"127.0.0.1:3128", ProxyChoice{ProxyMode::kHostPort, "127.0.0.1:3128"}},
      {"http://proxy.example:8080/", ProxyChoice{ProxyMode::kHostPort, "proxy.example:8080"}},
      {"[::1]:3128", ProxyChoice{ProxyMode::kHostPort, "[::1]:3128"}},
      {"proxy.example", std::nullopt},  // no port
      {"[::1]", std::nullopt},
      {"proxy.example:", std::nullopt},
      {"user@proxy.example:1", std::nullopt},
      {"proxy.example:1/path", std::nullopt},
      {"", std::nullopt},
      {"System", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseProxyChoice(c.text), c.choice) << c.text;
    if (c.choice) {
      EXPECT_EQ(ParseProxyChoice(ProxyChoiceText(*c.choice)), c.choice) << c.text;
    }
  }
  EXPECT_TRUE(RouteOf({}).Direct());
  EXPECT_EQ(RouteOf({ProxyMode::kHostPort, "p:1"}), ProxyRoute::Through("p:1"));
}

}  // namespace
}  // namespace brisca
