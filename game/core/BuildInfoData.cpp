/*
 * Converts between the build information text and the fields of BuildInfoData. Load walks the text
 * line by line, insists on the header, then splits each line at its colon and stores the trimmed
 * value under a known key. ToString writes the same keys back in a fixed order, in a form that
 * Load accepts.
 */
#include "game/core/BuildInfoData.h"

#include <stdexcept>

namespace OVFramework::Core {

namespace {

// The range from '\t' to '\r' covers codes 9 to 13: tab, line feed, vertical tab, form feed and
// carriage return.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseFlag(std::string_view text) {
  // Only `a` is lowered, so `b` has to be given in lower case.
  auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      if (x != b[i]) return false;
    }
    return true;
  };
  if (equalsIgnoreCase(text, "true")) return true;
  if (equalsIgnoreCase(text, "false")) return false;
  throw std::invalid_argument("String was not recognized as a valid Boolean.");
}

}  // namespace

// Fields whose keys are absent keep their earlier values, and a repeated key takes its last value.
// A bad flag throws after the lines before it have already been stored.
void BuildInfoData::Load(std::string_view content) {
  bool first = true;
  while (true) {
    std::size_t end = content.find('\n');
    // Without a further '\n', `end` is npos and substr takes the rest, so an unterminated last
    // line is still read before the loop stops.
    std::string_view line = content.substr(0, end);
    // Files edited on Windows end their lines with "\r\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      if (line != Header) throw std::invalid_argument("Not a BuildInfo");
      first = false;
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      // The first colon splits the line, so a value may contain more: "BuildDate: 10:30" gives
      // "10:30". The key is not trimmed and must match exactly.
      std::string_view key = line.substr(0, colon);
      std::string value(Trim(line.substr(colon + 1)));
      if (key == "AppVersion")
        AppVersion = value;
      else if (key == "BuildNumber")
        BuildNumber = value;
      else if (key == "Revision")
        Revision = value;
      else if (key == "BuildDate")
        BuildDate = value;
      else if (key == "CompanyName")
        CompanyName = value;
      else if (key == "ProductName")
        ProductName = value;
      else if (key == "iPhoneBundleIdentifier")
        iPhoneBundleIdentifier = value;
      else if (key == "IsRetail")
        IsRetail = ParseFlag(value);
      else if (key == DevelopmentBuildKey)
        IsDevelopmentBuild = ParseFlag(value);
    }
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
}

// The space written after some colons is lost again in Load, which trims values.
std::string BuildInfoData::ToString() const {
  auto flag = [](bool value) { return value ? "True" : "False"; };
  std::string out;
  out += std::string(Header) + "\n";
  out += "AppVersion:" + AppVersion + "\n";
  out += "BuildNumber:" + BuildNumber + "\n";
  out += "BuildDate: " + BuildDate + "\n";
  out += std::string("IsRetail: ") + flag(IsRetail) + "\n";
  out += std::string(DevelopmentBuildKey) + ": " + flag(IsDevelopmentBuild) + "\n";
  out += "CompanyName: " + CompanyName + "\n";
  out += "ProductName: " + ProductName + "\n";
  out += "iPhoneBundleIdentifier: " + iPhoneBundleIdentifier + "\n";
  out += "Revision:" + Revision + "\n";
  return out;
}

}  // namespace OVFramework::Core
