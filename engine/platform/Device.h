#pragma once
// What the game may ask about the machine it runs on, and handing a link to the system's opener.
// Every function may be called from any thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device {
 public:
  // The application identifier, the same on every platform build. VARDOSK_APP_ID replaces it (tests)
  // when it holds 1 to 255 letters, digits, '.', '_' or '-'; other values are ignored with a warning.
  static constexpr std::string_view kDefaultAppId = "com.orvane.vardosk";
  static std::string AppId();

  // 64 lower-case hex digits: SHA-256 of "<AppId>:<machine id>", read from /etc/machine-id or else
  // /var/lib/dbus/machine-id. Stable for one app on one machine, different between apps, and the raw
  // machine id never leaves this function. "n/a" when neither file holds a valid id.
  static std::string UniqueId();
  // Replaces the machine-id files that UniqueId reads, in order (tests); empty restores the defaults.
  static void SetMachineIdFiles(std::vector<std::filesystem::path> files);

  // The user's language from the first non-empty of LC_ALL, LC_MESSAGES and LANG ("ru_RU.UTF-8"),
  // as a PascalCase English name: "English", "Russian", "ChineseSimplified", ... "Unknown" for the
  // C/POSIX locale, an unset environment or a language without a name here.
  static std::string SystemLanguage();
  // The ISO 639-1 code of the same locale, lower case ("ru"); empty when there is none.
  static std::string SystemLanguageCode();

  static constexpr bool IsAndroid() { return false; }

  // Set by the executable when it runs without a window; OpenUrl then only logs.
  static void SetHeadless(bool headless);
  static bool IsHeadless();

  // Accepts only printable ASCII URLs (no spaces or control characters) of at most kMaxUrlLength bytes
  // with the scheme http or https (with a host), market or mailto. An accepted URL is passed as a single
  // argument to xdg-open, started without a shell in its own session and not waited for; when headless,
  // or when xdg-open cannot be started, the URL is logged instead. Returns whether the URL was accepted;
  // a refused one is logged with the reason, not the URL.
  static constexpr std::size_t kMaxUrlLength = 2048;
  static bool OpenUrl(std::string_view url);
};

}  // namespace engine
