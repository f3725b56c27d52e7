/*
 * Parses delimited text into rows and merges them into a table of texts that is looked up by key
 * and language. A load first splits and checks the whole text, then collects one row per key, and
 * only then touches the stored languages and texts, so a refused load changes nothing. Each stored
 * entry is indexed by position in the language list, which only grows. Lookups fall back from the
 * asked language to the first one and then to the key, and a shared set of past reports keeps the
 * log from repeating itself.
 */
#include "engine/l10n/LocalizationTable.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

// Strips spaces and tabs only; a line break kept from a quoted field counts as content, also for
// Blank.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool Blank(const Row& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& f) { return Trim(f).empty(); });
}

// Splits delimited text into rows, dropping blank ones. Lines are counted from 1, so a row that spans
// lines (quoted line breaks) reports the line it starts on.
bool ParseRows(std::string_view text, char separator, std::vector<Row>& rows, std::string& error) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  // Left in place, the mark would join the first field and hide an opening quote there, since a
  // quote only counts as the first character of a field.
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  const size_t n = text.size();
  const auto lineEnd = [](char c) { return c == '\n' || c == '\r'; };
  size_t i = 0;
  int line = 1;
  while (i < n) {
    Row row;
    row.line = line;
    for (;;) {
      std::string field;
      if (i < n && text[i] == '"') {
        const int quoteLine = line;
        ++i;
        for (;;) {
          if (i >= n) {
            error = "line " + std::to_string(quoteLine) + ": unterminated quoted field";
            return false;
          }
          const char c = text[i];
          if (c == '"') {
            // A doubled quote stands for one quote and does not close the field: "a""b" yields
            // a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (lineEnd(c)) {
            // CRLF advances by two characters but counts as one line, which keeps the line numbers
            // in messages right.
            i += c == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
            field += '\n';
            ++line;
            continue;
          }
          field += c;
          ++i;
        }
      }
      // Unquoted text, or anything after a closing quote, runs to the separator or the line end.
      while (i < n && text[i] != separator && !lineEnd(text[i])) field += text[i++];
      row.fields.push_back(std::move(field));
      // A separator that ends the text still leads to one more pass, which adds an empty last
      // field: "k,a," has three fields.
      if (i < n && text[i] == separator) {
        ++i;
        continue;
      }
      break;
    }
    if (i < n) {
      i += text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
      ++line;
    }
    if (!Blank(row)) rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace

bool LocalizationTable::LoadFromText(std::string_view text, char separator, std::string* error) {
  std::string problem;
  std::vector<Row> rows;
  // ParseRows gives these characters a meaning of their own, so a separator equal to one of them
  // would be ambiguous.
  if (separator == '"' || separator == '\n' || separator == '\r') {
    problem = std::string("separator '") + separator + "' cannot be used";
  } else if (ParseRows(text, separator, rows, problem) && rows.empty()) {
    problem = "no header row";
  }

  // Header cells map to language names; unnamed and repeated columns are ignored.
  std::vector<std::string> columns;
  if (problem.empty()) {
    const Row& header = rows.front();
    for (size_t c = 1; c < header.fields.size(); ++c) {
      std::string name(Trim(header.fields[c]));
      if (name.empty() || std::find(columns.begin(), columns.end(), name) != columns.end()) {
        Log::Warning("Localisation header, line {}: column {} ('{}') ignored", header.line, c + 1, name);
        // The ignored column keeps its place as an empty name, because columns[c] must match field
        // c + 1 of every row. Key,English,,Russian gives "English", "", "Russian".
        name.clear();
      }
      columns.push_back(std::move(name));
    }
    if (std::all_of(columns.begin(), columns.end(), [](const std::string& s) { return s.empty(); }))
      problem = "line " + std::to_string(header.line) + ": header has no language columns";
  }
  // Last point of refusal: the table's own data is still untouched here.
  if (!problem.empty()) {
    Log::Error("Localisation text not loaded: {}", problem);
    if (error) *error = problem;
    return false;
  }

  // Rows of this load, later duplicates replacing earlier ones.
  std::map<std::string, const Row*, std::less<>> loaded;
  std::map<std::string, int, std::less<>> firstLine;
  for (size_t r = 1; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const std::string key(Trim(row.fields[0]));
    if (key.empty()) {
      Log::Warning("Localisation line {}: row without a key skipped", row.line);
      continue;
    }
    if (row.fields.size() > columns.size() + 1)
      Log::Warning("Localisation line {}: {} extra fields ignored", row.line,
                   row.fields.size() - columns.size() - 1);
    // emplace leaves an existing entry alone, so the warning names the first line even for a third
    // duplicate.
    auto [it, added] = firstLine.emplace(key, row.line);
    if (!added)
      Log::Warning("Duplicate localisation key '{}' at line {} (first at line {}); the later row wins", key,
                   row.line, it->second);
    // The pointer stays valid because rows no longer changes. The later row replaces the earlier
    // one whole: its empty cells are not filled from the earlier row.
    loaded[key] = &row;
  }

  // Maps each column of this load to its index in languages, -1 for ignored columns. With English
  // and Russian already known, a header Key,Russian,German gives 1 and 2, and German is appended.
  std::vector<int> languageOf(columns.size(), -1);
  for (size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].empty()) continue;
    int index = LanguageIndex(columns[c]);
    if (index < 0) {
      index = static_cast<int>(languages.size());
      languages.push_back(columns[c]);
    }
    languageOf[c] = index;
  }
  for (const auto& [key, row] : loaded) {
    auto& entry = texts[key];
    // Only keys of this load are widened; other entries stay short, which Find allows for with its
    // size check.
    if (entry.size() < languages.size()) entry.resize(languages.size());
    for (size_t c = 0; c < columns.size(); ++c) {
      // Earlier loads keep what this one leaves empty.
      if (languageOf[c] < 0 || c + 1 >= row->fields.size() || row->fields[c + 1].empty()) continue;
      entry[static_cast<size_t>(languageOf[c])] = row->fields[c + 1];
    }
  }
  return true;
}

int LocalizationTable::LanguageIndex(std::string_view name) const {
  const auto it = std::find(languages.begin(), languages.end(), name);
  return it == languages.end() ? -1 : static_cast<int>(it - languages.begin());
}

std::optional<std::string> LocalizationTable::Find(std::string_view key, std::string_view language) const {
  const auto it = texts.find(key);
  const int index = LanguageIndex(language);
  if (it == texts.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return std::nullopt;
  const std::string& text = it->second[static_cast<size_t>(index)];
  if (text.empty()) return std::nullopt;
  return text;
}

std::string LocalizationTable::Get(std::string_view key, std::string_view language) const {
  if (!HasKey(key)) {
    if (FirstReport(std::string(key))) Log::Warning("Missing localisation key '{}'", key);
    return std::string(key);
  }
  if (auto text = Find(key, language)) return *std::move(text);
  // The line break keeps the two parts distinct: "a" with "bc" and "ab" with "c" are reported
  // separately.
  std::string report = std::string(key) + '\n' + std::string(language);
  // front() has an element here: the key exists, and a load stores keys only after adding or
  // finding at least one language.
  if (auto text = Find(key, languages.front())) {
    if (FirstReport(std::move(report)))
      Log::Warning("Localisation key '{}' has no {} text; using {}", key, language, languages.front());
    return *std::move(text);
  }
  if (FirstReport(std::move(report))) Log::Warning("Localisation key '{}' has no {} text", key, language);
  return std::string(key);
}

bool LocalizationTable::FirstReport(std::string what) const {
  return reported.insert(std::move(what)).second;
}

}  // namespace engine
