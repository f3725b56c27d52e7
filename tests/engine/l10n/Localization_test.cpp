/*
 * Runs Localization over a small two-language table and checks which language Get and Format read
 * from and when LanguageChanged fires. The fixture loads the table and counts the notifications in
 * changes.
 */
#include "engine/l10n/Localization.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        l10n.Table().LoadFromText("Key,English,Russian\n"
                                  "hud.ammo,{0} / {1},{0} из {1}\n"
                                  "hud.time,{0:00}:{1:00},\n"));
    subscription = l10n.LanguageChanged.Subscribe([this] { ++changes; });
  }

  Localization l10n;
  // Declared after l10n, so it is destroyed before the object it subscribes to.
  Subscription subscription;
  int changes = 0;
};

TEST_F(LocalizationTest, UsesFirstLanguageUntilOneIsSet) {
  EXPECT_EQ(l10n.Language(), "");
  EXPECT_EQ(l10n.Format("hud.ammo", 12, 90), "12 / 90");
  ASSERT_TRUE(l10n.SetLanguage("Russian"));
  EXPECT_EQ(l10n.Format("hud.ammo", 12, 90), "12 из 90");
  // The pattern comes from English, and {0:00} pads to two digits, so 3 and 7 give 03:07.
  EXPECT_EQ(l10n.Format("hud.time", 3, 7), "03:07");  // no Russian text
  EXPECT_EQ(l10n.Get("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, LanguageChangedOnlyOnRealChange) {
  LogCapture log;
  EXPECT_TRUE(l10n.SetLanguage("Russian"));
  EXPECT_TRUE(l10n.SetLanguage("Russian"));
  EXPECT_EQ(changes, 1);
  // A refused language leaves the current one in place and sends no notification.
  EXPECT_FALSE(l10n.SetLanguage("Klingon"));
  EXPECT_EQ(l10n.Language(), "Russian");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(log.Contains("Unknown language 'Klingon'", LogLevel::Warning));
  EXPECT_TRUE(l10n.SetLanguage("English"));
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace engine
