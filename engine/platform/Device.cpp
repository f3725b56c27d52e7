/*
 * Answers questions about the machine the game runs on and hands URLs to the desktop's opener. The
 * device id is a hash over the application id and the machine id, and the language comes from the
 * locale variables on each call. OpenUrl runs a URL through Check and then either logs it, when
 * headless, or starts xdg-open through Spawn. The headless flag and the list of machine id files
 * are shared by the whole process; the first is atomic and the second is guarded by a mutex.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Log.h"

// POSIX leaves this declaration to the program; Spawn passes it on so the opener inherits the
// game's environment.
extern char** environ;

namespace engine {
namespace fs = std::filesystem;

namespace {

std::atomic<bool> gHeadless{false};

// An empty list stands for the default files.
struct MachineIdFiles {
  std::mutex mutex;
  std::vector<fs::path> files;
};

MachineIdFiles& IdFiles() {
  static MachineIdFiles state;
  return state;
}

std::vector<fs::path> DefaultIdFiles() { return {"/etc/machine-id", "/var/lib/dbus/machine-id"}; }

// Unset and empty both give null, so an empty LC_ALL does not hide a useful LANG.
const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// These ASCII tests do not depend on the C locale and accept negative char values, for which the
// cctype functions are undefined.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAlpha(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ToLower);
  return out;
}

// A machine id is 32 hex digits on one line; anything else ("uninitialized", empty) does not count.
std::string ReadMachineId(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text;
  std::getline(in, text);
  // getline drops the newline but keeps a carriage return, so a line ending in CRLF counts 33
  // characters and is refused.
  if (text.size() != 32) return {};
  for (char c : text) {
    if (!IsDigit(c) && !(ToLower(c) >= 'a' && ToLower(c) <= 'f')) return {};
  }
  // One letter case, so the same id written either way gives the same hash in UniqueId.
  return Lower(text);
}

// Gives 64 hex digits, or an empty string when OpenSSL fails, which UniqueId takes as a reason to
// try the next file.
std::string Sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 0x0F];
  }
  return out;
}

struct Locale {
  std::string language;  // lower-case ISO 639-1, empty when unknown
  std::string region;    // upper-case, may be empty
};

// "ll_CC.charset@modifier", also "ll-CC"; "C", "POSIX" and malformed values give an empty language.
Locale CurrentLocale() {
  // POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG.
  const char* value = Env("LC_ALL");
  if (value == nullptr) value = Env("LC_MESSAGES");
  if (value == nullptr) value = Env("LANG");
  if (value == nullptr) return {};
  std::string_view text(value);
  // "pt_BR.UTF-8" is cut to "pt_BR", then split at index 2 into "pt" and "BR". Without a suffix or
  // separator the find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find_first_of(".@"));
  std::size_t split = text.find_first_of("_-");
  std::string_view language = text.substr(0, split);
  if (language.size() != 2 || !IsAlpha(language[0]) || !IsAlpha(language[1])) return {};
  Locale locale{Lower(language), {}};
  // Obsolete codes some systems still use.
  if (locale.language == "iw") locale.language = "he";
  if (locale.language == "in") locale.language = "id";
  if (split != std::string_view::npos) {
    // Upper-casing turns "zh-Hans" into the region "HANS", which SystemLanguage tests beside the
    // country codes.
    for (char c : text.substr(split + 1)) locale.region += IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return locale;
}

struct LanguageName {
  std::string_view code;
  std::string_view name;
};

// Chinese is absent because its name depends on the region and SystemLanguage settles it before
// searching here. Codes may share a name, as nb, nn and no do, but a code must appear once, since
// the first match wins.
constexpr std::array kLanguages = {
    LanguageName{"af", "Afrikaans"},     LanguageName{"ar", "Arabic"},
    LanguageName{"be", "Belarusian"},    LanguageName{"bg", "Bulgarian"},
    LanguageName{"bs", "SerboCroatian"}, LanguageName{"ca", "Catalan"},
    LanguageName{"cs", "Czech"},         LanguageName{"da", "Danish"},
    LanguageName{"de", "German"},        LanguageName{"el", "Greek"},
    LanguageName{"en", "English"},       LanguageName{"es", "Spanish"},
    LanguageName{"et", "Estonian"},      LanguageName{"eu", "Basque"},
    LanguageName{"fi", "Finnish"},       LanguageName{"fo", "Faroese"},
    LanguageName{"fr", "French"},        LanguageName{"he", "Hebrew"},
    LanguageName{"hi", "Hindi"},         LanguageName{"hr", "SerboCroatian"},
    LanguageName{"hu", "Hungarian"},     LanguageName{"id", "Indonesian"},
    LanguageName{"is", "Icelandic"},     LanguageName{"it", "Italian"},
    LanguageName{"ja", "Japanese"},      LanguageName{"ko", "Korean"},
    LanguageName{"lt", "Lithuanian"},    LanguageName{"lv", "Latvian"},
    LanguageName{"nb", "Norwegian"},     LanguageName{"nl", "Dutch"},
    LanguageName{"nn", "Norwegian"},     LanguageName{"no", "Norwegian"},
    LanguageName{"pl", "Polish"},        LanguageName{"pt", "Portuguese"},
    LanguageName{"ro", "Romanian"},      LanguageName{"ru", "Russian"},
    LanguageName{"sh", "SerboCroatian"}, LanguageName{"sk", "Slovak"},
    LanguageName{"sl", "Slovenian"},     LanguageName{"sr", "SerboCroatian"},
    LanguageName{"sv", "Swedish"},       LanguageName{"th", "Thai"},
    LanguageName{"tr", "Turkish"},       LanguageName{"uk", "Ukrainian"},
    LanguageName{"vi", "Vietnamese"},
};

enum class UrlVerdict { Accepted, Empty, TooLong, BadCharacter, BadScheme, NoHost, NoTarget };

// Completes the warning in OpenUrl, which gives the reason for a refusal but not the URL.
std::string_view Describe(UrlVerdict verdict) {
  switch (verdict) {
    case UrlVerdict::Accepted:
      return "accepted";
    case UrlVerdict::Empty:
      return "it is empty";
    case UrlVerdict::TooLong:
      return "it is too long";
    case UrlVerdict::BadCharacter:
      return "it holds a space, control or non-ASCII character";
    case UrlVerdict::BadScheme:
      return "its scheme is not http, https, market or mailto";
    case UrlVerdict::NoHost:
      return "it names no host";
    case UrlVerdict::NoTarget:
      return "nothing follows the scheme";
  }
  return "unknown";
}

// The first failing test decides the verdict. An accepted URL starts with one of four known
// schemes, so xdg-open can't take it for a command-line option.
UrlVerdict Check(std::string_view url) {
  if (url.empty()) return UrlVerdict::Empty;
  if (url.size() > Device::kMaxUrlLength) return UrlVerdict::TooLong;
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    // Leaves printable ASCII without the space; other characters must arrive percent-encoded.
    if (byte < 0x21 || byte > 0x7E) return UrlVerdict::BadCharacter;
  }
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return UrlVerdict::BadScheme;
  std::string scheme = Lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (!rest.starts_with("//")) return UrlVerdict::NoHost;
    rest.remove_prefix(2);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
      return UrlVerdict::NoHost;
    return UrlVerdict::Accepted;
  }
  if (scheme == "market" || scheme == "mailto")
    return rest.empty() ? UrlVerdict::NoTarget : UrlVerdict::Accepted;
  return UrlVerdict::BadScheme;
}

// Starts xdg-open detached; false when it could not be started (e.g. not installed).
bool Spawn(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The opener must not read the game's input or write over its console output.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Its own session so closing the game's terminal does not take the browser with it; a clean signal
  // state whatever the game blocks or ignores.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so these two are put back to their default action in
  // the child.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask, the default set and the new session take effect only through these flags.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = "xdg-open";
  // argv needs writable strings; both live on this stack until posix_spawnp has returned.
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // Searches PATH and returns the error number itself, not through errno. No shell is involved, so
  // '&' or ';' in the URL reaches xdg-open as plain text.
  int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    Log::Info("Cannot start xdg-open ({})", std::strerror(error));
    return false;
  }
  // Reap it whenever it ends so it does not linger as a zombie; nothing waits for the result.
  try {
    // The pid is captured by value because Spawn returns while the opener may still be running.
    std::thread([pid] {
      int status = 0;
      // A signal can interrupt the wait before the child ends, so only EINTR repeats it.
      while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    Log::Warning("Cannot start a thread to reap xdg-open; it will linger as a zombie when it ends");
  }
  return true;
}

}  // namespace

std::string Device::AppId() {
  const char* value = Env("VARDOSK_APP_ID");
  if (value == nullptr) return std::string(kDefaultAppId);
  std::string_view id(value);
  // Env has already turned an empty value into null, so the id holds at least one character here.
  bool valid = id.size() <= 255 && std::all_of(id.begin(), id.end(), [](char c) {
                 return IsAlpha(c) || IsDigit(c) || c == '.' || c == '_' || c == '-';
               });
  if (!valid) {
    Log::Warning("VARDOSK_APP_ID is not a valid application id; using {}", kDefaultAppId);
    return std::string(kDefaultAppId);
  }
  return std::string(id);
}

// Hashes "appId:machineId" from the first file with a valid id, so the raw machine id is not given
// out and each application id yields a different result. Changing VARDOSK_APP_ID therefore changes
// the device id.
std::string Device::UniqueId() {
  std::vector<fs::path> files;
  {
    MachineIdFiles& state = IdFiles();
    std::lock_guard lock(state.mutex);
    // Copies the list so the files are read without holding the lock.
    files = state.files.empty() ? DefaultIdFiles() : state.files;
  }
  for (const fs::path& file : files) {
    std::string id = ReadMachineId(file);
    if (id.empty()) continue;
    std::string hash = Sha256Hex(AppId() + ":" + id);
    if (!hash.empty()) return hash;
  }
  return "n/a";
}

// Passing an empty list brings the default files back.
void Device::SetMachineIdFiles(std::vector<fs::path> files) {
  MachineIdFiles& state = IdFiles();
  std::lock_guard lock(state.mutex);
  state.files = std::move(files);
}

std::string Device::SystemLanguage() {
  Locale locale = CurrentLocale();
  // "zh_TW" gives "ChineseTraditional", while "zh" without a known region stays "Chinese".
  if (locale.language == "zh") {
    if (locale.region == "CN" || locale.region == "SG" || locale.region == "HANS") return "ChineseSimplified";
    if (locale.region == "TW" || locale.region == "HK" || locale.region == "MO" || locale.region == "HANT")
      return "ChineseTraditional";
    return "Chinese";
  }
  auto it = std::find_if(kLanguages.begin(), kLanguages.end(),
                         [&](const LanguageName& entry) { return entry.code == locale.language; });
  // An empty language code matches no entry and so ends up as "Unknown".
  return it != kLanguages.end() ? std::string(it->name) : "Unknown";
}

// Also covers two-letter codes without an entry in kLanguages; empty when the locale names no
// language.
std::string Device::SystemLanguageCode() { return CurrentLocale().language; }

void Device::SetHeadless(bool headless) { gHeadless = headless; }

bool Device::IsHeadless() { return gHeadless; }

// True means the URL passed Check, not that something opened: headless runs and a missing opener
// return true as well.
bool Device::OpenUrl(std::string_view url) {
  UrlVerdict verdict = Check(url);
  if (verdict != UrlVerdict::Accepted) {
    Log::Warning("Refused to open a URL: {}", Describe(verdict));
    return false;
  }
  // A string_view need not end in NUL, which the spawned program's argument must.
  std::string text(url);
  if (gHeadless) {
    Log::Info("Headless; not opening {}", text);
    return true;
  }
  if (!Spawn(text)) Log::Info("No URL opener; not opening {}", text);
  return true;
}

}  // namespace engine
