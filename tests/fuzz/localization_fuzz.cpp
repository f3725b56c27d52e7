// The localisation table. Raw text must load or be refused by name; a table written with quoting
// (any separator the game accepts, any bytes in the texts) must read back text for text.
#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <string>
#include <vector>

#include "engine/l10n/LocalizationTable.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string Quote(const std::string& field) {
  std::string out = "\"";
  for (char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Trimmed(const std::string& s) {
  auto begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// Line breaks in a quoted field read as "\n", whichever form they were written in.
std::string AsRead(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void RoundTrip(FuzzedDataProvider& in) {
  const char separators[] = {',', ';', '\t', '|'};
  char separator = separators[in.ConsumeIntegralInRange<int>(0, 3)];
  std::vector<std::string> languages;
  int languageCount = in.ConsumeIntegralInRange<int>(1, 4);
  for (int i = 0; i < languageCount; ++i) {
    std::string name = AsRead(Trimmed(in.ConsumeRandomLengthString(12)));
    auto taken = [&](const std::string& n) {
      return std::find(languages.begin(), languages.end(), n) != languages.end();
    };
    // The stand-in name may itself be one read from the input.
    for (int n = i; name.empty() || taken(name); ++n) name = "Lang" + std::to_string(n);
    languages.push_back(name);
  }
  std::string csv = "Key";
  for (const auto& name : languages) csv += separator + Quote(name);
  csv += in.ConsumeBool() ? "\r\n" : "\n";
  std::map<std::string, std::vector<std::string>> rows;
  while (in.remaining_bytes() > 0 && rows.size() < 32) {
    std::string key = AsRead(Trimmed(in.ConsumeRandomLengthString(16)));
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < languages.size(); ++i) texts.push_back(in.ConsumeRandomLengthString(40));
    if (key.empty() || rows.count(key)) continue;
    csv += Quote(key);
    for (const auto& text : texts) csv += separator + Quote(text);
    csv += "\n";
    rows[key] = texts;
  }

  engine::LocalizationTable table;
  std::string error;
  FUZZ_REQUIRE(table.LoadFromText(csv, separator, &error));
  FUZZ_REQUIRE(table.Languages() == languages);
  for (const auto& [key, texts] : rows) {
    FUZZ_REQUIRE(table.HasKey(key));
    for (std::size_t i = 0; i < languages.size(); ++i) {
      auto found = table.Find(key, languages[i]);
      if (texts[i].empty())
        FUZZ_REQUIRE(!found.has_value());
      else
        FUZZ_REQUIRE(found == AsRead(texts[i]));
    }
  }
}

}  // namespace

static void Setup() {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    FuzzedDataProvider in(data + 1, size - 1);
    RoundTrip(in);
    return 0;
  }
  engine::LocalizationTable table;
  std::string error;
  std::string_view text = vardosk::fuzz::Text({data + 1, size - 1});
  if (!table.LoadFromText(text, ',', &error)) {
    FUZZ_REQUIRE(!error.empty());
    FUZZ_REQUIRE(table.Languages().empty());
    return 0;
  }
  FUZZ_REQUIRE(!table.Languages().empty());
  // Always something to show, for any key and language.
  FUZZ_REQUIRE(table.Get("menu.play", table.Languages().front()).size() > 0);
  FUZZ_REQUIRE(table.Get("menu.play", "Klingon").size() > 0);
  // A second load of the same text changes nothing that was read.
  engine::LocalizationTable twice;
  FUZZ_REQUIRE(twice.LoadFromText(text, ',') && twice.LoadFromText(text, ','));
  FUZZ_REQUIRE(twice.Languages() == table.Languages());
  return 0;
}

VARDOSK_FUZZ_SEEDS(seeds) {
  // The shipped table, cut to its head so the fuzzer mutates something small.
  std::ifstream in(VARDOSK_SOURCE_DIR "/assets/Localization/Localization.csv");
  std::string line, head;
  for (int i = 0; i < 12 && std::getline(in, line); ++i) head += line + "\n";
  seeds.Add("shipped-head", std::string(1, '\0') + head);
  seeds.Add("quoted", std::string("\x00", 1) +
                          "Key,English,Russian\nhud.ammo,\"{0} / {1}\",\"{0} из {1}\"\n"
                          "multi,\"two\r\nlines\",\"\"\"quoted\"\"\"\n");
  // Structured mode: the bytes drive the table writer (separator, languages, keys and texts).
  seeds.Add("structured", std::string("\x01", 1) +
                              "English\\Deutsch\\menu.play\\Play\\Spielen\\hud.ammo\\{0}\\\\" +
                              std::string("\x02\x01\x00", 3));
}
