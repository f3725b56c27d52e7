#pragma once
// Texts by key and language, loaded from delimited UTF-8 text such as a spreadsheet export:
//
//   Key,English,Russian
//   menu.play,Play,Играть
//   hud.ammo,"{0} / {1}","{0} из {1}"
//
// The first row names the languages (its first cell, the key column title, is ignored). Fields may be
// quoted with double quotes; inside them "" is a quote and separators and line breaks are kept (a CRLF
// inside a field becomes "\n"). Blank rows are skipped; keys and language names are trimmed, texts are
// kept as written. An empty text counts as missing.
//
// Several loads layer: languages are added in order of appearance, and a later load replaces the texts
// it has. Within one load a duplicate key replaces the earlier row, with a warning.
//
// Not thread-safe; Get() remembers what it has already reported.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LocalizationTable {
 public:
  // Adds the rows of `text`. On malformed text (an unterminated quote, no language columns) nothing is
  // added, the reason with its line goes to the log and to *error, and false is returned.
  bool LoadFromText(std::string_view text, char separator = ',', std::string* error = nullptr);

  const std::vector<std::string>& Languages() const { return languages; }
  bool HasLanguage(std::string_view name) const { return LanguageIndex(name) >= 0; }
  bool HasKey(std::string_view key) const { return texts.find(key) != texts.end(); }

  // The text as stored; nullopt when the key or its text in that language is missing.
  std::optional<std::string> Find(std::string_view key, std::string_view language) const;
  // Always something to show: the text, else the first language's text, else the key itself.
  // Each fallback is logged once per key (and language).
  std::string Get(std::string_view key, std::string_view language) const;

 private:
  int LanguageIndex(std::string_view name) const;
  // True the first time `what` is seen.
  bool FirstReport(std::string what) const;

  std::vector<std::string> languages;
  // One text per entry of `languages`; may be shorter when later loads added languages.
  std::map<std::string, std::vector<std::string>, std::less<>> texts;
  mutable std::set<std::string, std::less<>> reported;
};

}  // namespace engine
