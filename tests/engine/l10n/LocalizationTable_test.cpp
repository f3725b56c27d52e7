/*
 * Loads small delimited texts into a LocalizationTable and checks what can be read back. Find
 * gives the stored text for one key and language or nullopt, while Get falls back to another text
 * or to the key itself and logs that once. Several loads build on each other, and a load that
 * fails adds nothing. A LogCapture has to be alive before the call whose messages a test counts.
 */
#include "engine/l10n/LocalizationTable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(LocalizationTable, ParsesQuotedFieldsLineEndsAndBlankRows) {
  // Mixes the awkward cases in one text: a byte order mark that must not stick to the first header
  // cell, CRLF and LF line ends, an empty line, a row of bare separators, and a last row with no
  // line end.
  const std::string text =
      "\xEF\xBB\xBF"
      "Key,English,Russian\r\n"
      "\r\n"
      "menu.play,Play,Играть\r\n"
      "hud.ammo,\"{0}, {1}\",\"{0} из {1}\"\n"
      "quote,\"He said \"\"go\"\"\",\n"
      ",,\n"
      "multi,\"one\r\ntwo\",\"a;b\"\n"
      "  spaced  ,  kept  ,x";
  LocalizationTable table;
  std::string error;
  ASSERT_TRUE(table.LoadFromText(text, ',', &error)) << error;
  EXPECT_EQ(table.Languages(), (std::vector<std::string>{"English", "Russian"}));
  EXPECT_TRUE(table.HasLanguage("Russian"));
  EXPECT_FALSE(table.HasLanguage("German"));
  EXPECT_FALSE(table.HasKey("Key"));

  // Doubled quotes collapse to one, a separator inside quotes is plain text, and a CRLF inside
  // quotes is stored as a single LF.
  const struct {
    const char* key;
    const char* language;
    const char* expected;
  } cases[] = {
      {"menu.play", "English", "Play"},
      {"menu.play", "Russian", "Играть"},
      {"hud.ammo", "English", "{0}, {1}"},
      {"hud.ammo", "Russian", "{0} из {1}"},
      {"quote", "English", "He said \"go\""},
      {"multi", "English", "one\ntwo"},
      {"multi", "Russian", "a;b"},
      {"spaced", "English", "  kept  "},  // keys are trimmed, texts are not
  };
  for (const auto& c : cases)
    EXPECT_EQ(table.Find(c.key, c.language), c.expected) << c.key << "/" << c.language;
  // An empty cell counts as missing, so Find gives nullopt and not an empty string.
  EXPECT_EQ(table.Find("quote", "Russian"), std::nullopt);
}

TEST(LocalizationTable, TabSeparatedWithLineCountInsideQuotes) {
  LocalizationTable table;
  LogCapture log;
  ASSERT_TRUE(
      table.LoadFromText("Key\tEnglish\tGerman\n"
                         "a\t\"x,\ny\"\tz\n"
                         "a\tsecond\n",
                         '\t'));
  EXPECT_EQ(table.Find("a", "English"), "second");
  // The later row wins entirely, so its missing German text is missing.
  EXPECT_EQ(table.Find("a", "German"), std::nullopt);
  // The quoted line break makes the duplicate row line 4.
  EXPECT_EQ(log.Count("Duplicate localisation key 'a' at line 4"), 1);
}

TEST(LocalizationTable, GetFallsBackAndReportsOnce) {
  LocalizationTable table;
  ASSERT_TRUE(
      table.LoadFromText("Key,English,Russian\n"
                         "both,Yes,Да\n"
                         "short,Only English\n"
                         "none,,\n"));
  // Created after the load, so the count of three lines below covers the lookups alone: one each
  // for missing.key, short and none, although each is asked for three times.
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.Get("both", "Russian"), "Да");
    EXPECT_EQ(table.Get("short", "Russian"), "Only English");
    EXPECT_EQ(table.Get("missing.key", "Russian"), "missing.key");
    // The row exists but both its texts are empty, so the fallback to English finds nothing either
    // and the key is returned.
    EXPECT_EQ(table.Get("none", "Russian"), "none");
  }
  EXPECT_EQ(log.Count("Missing localisation key 'missing.key'"), 1);
  EXPECT_EQ(log.Count("'short' has no Russian text; using English"), 1);
  EXPECT_EQ(log.Count("'none' has no Russian text"), 1);
  EXPECT_EQ(log.Lines().size(), 3u);
  // Another language is its own report.
  EXPECT_EQ(table.Get("short", "German"), "Only English");
  EXPECT_EQ(log.Count("'short' has no German text"), 1);
}

TEST(LocalizationTable, RejectsMalformedTextWithoutAddingAnything) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"Key,English\nok,Fine\nbad,\"never closed\nmore,text\n", "line 3: unterminated quoted field"},
      {"", "no header row"},
      {"\n\r\n,,\n", "no header row"},
      {"\n\nKey\nok\n", "line 3: header has no language columns"},
  };
  for (const auto& c : cases) {
    LocalizationTable table;
    LogCapture log;
    std::string error;
    EXPECT_FALSE(table.LoadFromText(c.text, ',', &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
    EXPECT_TRUE(table.Languages().empty());
    // The first case has a good row before the broken one; it must not survive the failed load.
    EXPECT_FALSE(table.HasKey("ok"));
  }
}

TEST(LocalizationTable, LoadsLayer) {
  LocalizationTable table;
  ASSERT_TRUE(table.LoadFromText("Key,English,Russian\nplay,Play,Играть\nquit,Quit,Выход\n"));
  // Columns are matched by header name, not by position: English is second here but first in the
  // earlier text. A new language goes to the end of the list.
  ASSERT_TRUE(table.LoadFromText("Key,German,English\nplay,Spielen,\nquit,Beenden,Exit\nnew,Neu,New\n"));
  EXPECT_EQ(table.Languages(), (std::vector<std::string>{"English", "Russian", "German"}));
  EXPECT_EQ(table.Find("play", "English"), "Play");  // an empty text does not erase an earlier one
  EXPECT_EQ(table.Find("play", "German"), "Spielen");
  EXPECT_EQ(table.Find("quit", "English"), "Exit");
  EXPECT_EQ(table.Find("quit", "Russian"), "Выход");
  EXPECT_EQ(table.Find("new", "Russian"), std::nullopt);
  // English is the fallback because it was the first language loaded, even though German comes
  // first in the text that brought this key.
  EXPECT_EQ(table.Get("new", "Russian"), "New");
}

}  // namespace
}  // namespace engine
