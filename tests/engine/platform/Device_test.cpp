#include "engine/platform/Device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvVar {
 public:
  // The old value is copied into a string before setenv or unsetenv runs, because the pointer
  // getenv returned may stop being valid once the environment changes. Only the pointer to the
  // name is kept, so the name must outlive the object; the tests pass string literals.
  EnvVar(const char* name, std::optional<std::string> value) : name(name) {
    if (const char* old = ::getenv(name)) previous = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again, not left behind as an empty string.
  // Objects in one scope unwind in reverse order, so two may hold the same name: the later one
  // puts back the earlier one's value, then the earlier one puts back the original.
  ~EnvVar() {
    if (previous) {
      ::setenv(name, previous->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, possibly over a value set in between.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsole(false); }
  void TearDown() override {
    // An empty list selects the system's own machine id files again. These settings are static, so
    // without the reset they would carry over into the next test of the same process.
    Device::SetMachineIdFiles({});
    Device::SetHeadless(false);
    Log::SetConsole(true);
  }
  LogCapture log{LogLevel::Info};
  test::TempFolder folder;
};

TEST_F(DeviceTest, AppIdIsTheConstantUnlessAValidOverrideIsSet) {
  {
    EnvVar unset("VARDOSK_APP_ID", std::nullopt);
    EXPECT_EQ(Device::AppId(), "com.orvane.vardosk");
  }
  {
    EnvVar set("VARDOSK_APP_ID", "com.test.app-2_b");
    EXPECT_EQ(Device::AppId(), "com.test.app-2_b");
  }
  // A space, a slash, 256 characters and a non-ASCII letter. The 256 letters are all valid by
  // themselves, so that value is refused for its length alone.
  for (std::string bad : {std::string("com test"), std::string("com/test"), std::string(256, 'a'),
                          std::string("com.t\xC3\xA9st")}) {
    EnvVar set("VARDOSK_APP_ID", bad);
    // Without this, the warning about the previous value would satisfy the check for the next one.
    log.Clear();
    EXPECT_EQ(Device::AppId(), "com.orvane.vardosk") << bad;
    EXPECT_TRUE(log.Contains("VARDOSK_APP_ID is not a valid application id", LogLevel::Warning));
  }
  EXPECT_FALSE(Device::IsAndroid());
}

TEST_F(DeviceTest, UniqueIdIsTheSaltedHashOfTheMachineIdNeverTheIdItself) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  // The file ends in a newline but the expected hash covers only the 32 digits, so the line end
  // has to be stripped before hashing.
  ASSERT_TRUE(Files::WriteAll(folder / "machine-id", id + "\n"));
  Device::SetMachineIdFiles({folder / "machine-id"});

  EnvVar app("VARDOSK_APP_ID", "com.test.app");
  // sha256("com.test.app:0123456789abcdef0123456789abcdef"), worked out with sha256sum.
  EXPECT_EQ(Device::UniqueId(), "7253d5585036768d3c3a1276c5d7d5b9e955186fcff6739448c8811fd3da3a98");
  EXPECT_EQ(Device::UniqueId(), Device::UniqueId());
  EXPECT_EQ(Device::UniqueId().find(id), std::string::npos);

  // Lives beside `app` and takes over its variable. The same machine must give an unrelated id for
  // another application, because the application id is part of the hashed text.
  EnvVar other("VARDOSK_APP_ID", "com.other.app");
  EXPECT_EQ(Device::UniqueId(), "46d753106729eb95f68b0d2fb84c8890c7507805a93f4f71051ef0b6ea1e4ee1");
  // The capture still holds the lines of every call above, so none of them may have logged the raw
  // id.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(id), std::string::npos);
}

TEST_F(DeviceTest, UniqueIdFallsBackThroughTheFilesThenGivesNa) {
  EnvVar app("VARDOSK_APP_ID", "com.test.app");
  // The first three files are each unusable for one reason: a word instead of an id, 16 digits
  // instead of 32, and 32 characters that end in 'g'. The fourth is usable: it has capitals and no
  // newline, and must give the same hash as the lower-case id.
  ASSERT_TRUE(Files::WriteAll(folder / "uninitialized", "uninitialized\n"));
  ASSERT_TRUE(Files::WriteAll(folder / "short", "0123456789abcdef\n"));
  ASSERT_TRUE(Files::WriteAll(folder / "not-hex", "0123456789abcdef0123456789abcdeg\n"));
  ASSERT_TRUE(Files::WriteAll(folder / "upper", "0123456789ABCDEF0123456789ABCDEF"));
  const std::string expected = "7253d5585036768d3c3a1276c5d7d5b9e955186fcff6739448c8811fd3da3a98";

  // Unusable entries are skipped in order, so the third file supplies the id.
  Device::SetMachineIdFiles({folder / "missing", folder / "uninitialized", folder / "upper"});
  EXPECT_EQ(Device::UniqueId(), expected);

  Device::SetMachineIdFiles(
      {folder / "missing", folder / "uninitialized", folder / "short", folder / "not-hex"});
  EXPECT_EQ(Device::UniqueId(), "n/a");

  // The real files: either a hash or n/a, never anything else.
  Device::SetMachineIdFiles({});
  std::string real = Device::UniqueId();
  if (real != "n/a") {
    EXPECT_EQ(real.size(), 64u);
    EXPECT_EQ(real.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST_F(DeviceTest, SystemLanguageFollowsTheLocaleVariables) {
  struct Case {
    const char* lang;
    const char* name;
    const char* code;
  };
  // The language part ends at '_', '-', '.' or '@' and is matched without regard to case. The
  // region matters only for Chinese here: CN and SG give simplified, TW and HK traditional, and a
  // bare "zh" neither. The old code "iw" comes back as "he", while "english" and "e1" are not
  // two-letter codes and give an empty code.
  for (const Case& c : {
           Case{"ru_RU.UTF-8", "Russian", "ru"},
           Case{"en_US.UTF-8", "English", "en"},
           Case{"de_DE", "German", "de"},
           Case{"fr_FR@euro", "French", "fr"},
           Case{"es", "Spanish", "es"},
           Case{"pt_BR.UTF-8", "Portuguese", "pt"},
           Case{"it_IT.UTF-8", "Italian", "it"},
           Case{"tr_TR.UTF-8", "Turkish", "tr"},
           Case{"ja-JP", "Japanese", "ja"},
           Case{"ko_KR.EUC-KR", "Korean", "ko"},
           Case{"uk_UA.UTF-8", "Ukrainian", "uk"},
           Case{"pl_PL.UTF-8", "Polish", "pl"},
           Case{"zh_CN.UTF-8", "ChineseSimplified", "zh"},
           Case{"zh_SG", "ChineseSimplified", "zh"},
           Case{"zh_TW.Big5", "ChineseTraditional", "zh"},
           Case{"zh_hk", "ChineseTraditional", "zh"},
           Case{"zh", "Chinese", "zh"},
           Case{"nb_NO.UTF-8", "Norwegian", "nb"},
           Case{"sr_RS@latin", "SerboCroatian", "sr"},
           Case{"iw_IL", "Hebrew", "he"},
           Case{"EN_gb", "English", "en"},
           Case{"sw_KE.UTF-8", "Unknown", "sw"},  // a language without a name here keeps its code
           Case{"C", "Unknown", ""},
           Case{"C.UTF-8", "Unknown", ""},
           Case{"POSIX", "Unknown", ""},
           Case{"english", "Unknown", ""},
           Case{"e1_US", "Unknown", ""},
       }) {
    // Both of these outrank LANG, so a value from the machine running the tests would otherwise
    // decide the result.
    EnvVar all("LC_ALL", std::nullopt);
    EnvVar messages("LC_MESSAGES", std::nullopt);
    EnvVar lang("LANG", c.lang);
    EXPECT_EQ(Device::SystemLanguage(), c.name) << c.lang;
    EXPECT_EQ(Device::SystemLanguageCode(), c.code) << c.lang;
  }
}

TEST_F(DeviceTest, LcAllBeatsLcMessagesBeatsLangAndEmptyValuesDoNotCount) {
  EnvVar lang("LANG", "de_DE.UTF-8");
  {
    EnvVar messages("LC_MESSAGES", "fr_FR.UTF-8");
    EnvVar all("LC_ALL", "ru_RU.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), "Russian");
  }
  {
    EnvVar messages("LC_MESSAGES", "fr_FR.UTF-8");
    // Set but empty, which differs from unset: the lookup has to pass over it and go on to
    // LC_MESSAGES.
    EnvVar all("LC_ALL", "");
    EXPECT_EQ(Device::SystemLanguage(), "French");
  }
  {
    EnvVar messages("LC_MESSAGES", std::nullopt);
    EnvVar all("LC_ALL", std::nullopt);
    EXPECT_EQ(Device::SystemLanguage(), "German");
  }
  EnvVar none("LANG", std::nullopt);
  EnvVar messages("LC_MESSAGES", std::nullopt);
  EnvVar all("LC_ALL", std::nullopt);
  EXPECT_EQ(Device::SystemLanguage(), "Unknown");
  EXPECT_EQ(Device::SystemLanguageCode(), "");
}

TEST_F(DeviceTest, OpenUrlAcceptsOnlyWellFormedLinksOfTheKnownSchemes) {
  Device::SetHeadless(true);
  using namespace std::string_view_literals;
  for (std::string_view good :
       {"https://example.com/page?a=1&b=2#top"sv, "http://example.com"sv, "HTTPS://Example.com/"sv,
        "market://details?id=com.orvane.vardosk"sv, "mailto:support@example.com?subject=Hi%20there"sv}) {
    log.Clear();
    EXPECT_TRUE(Device::OpenUrl(good)) << good;
    EXPECT_TRUE(log.Contains(good, LogLevel::Info)) << good;
  }
  const std::string longest = "https://example.com/" + std::string(Device::kMaxUrlLength - 20, 'a');
  EXPECT_TRUE(Device::OpenUrl(longest));

  struct Bad {
    std::string_view url;
    std::string_view reason;
  };
  const std::string tooLong = longest + "a";
  // Each reason is a word expected in the warning, so a URL refused by some other rule fails the
  // test. The sv suffix matters for the entry with "\0": as a plain C string it would end before
  // the NUL and look like a valid URL.
  for (const Bad& bad : {
           Bad{""sv, "empty"},
           Bad{tooLong, "too long"},
           Bad{"https://example.com/a b"sv, "space"},
           Bad{"https://example.com/\n--flag"sv, "control"},
           Bad{"https://example.com/\x7F"sv, "control"},
           Bad{"https://example.com/\0x"sv, "control"},
           Bad{"https://ex\xC3\xA4mple.com"sv, "non-ASCII"},
           Bad{"file:///etc/passwd"sv, "scheme"},
           Bad{"javascript:alert(1)"sv, "scheme"},
           Bad{"--help"sv, "scheme"},
           Bad{"example.com"sv, "scheme"},
           Bad{"https:example.com"sv, "no host"},
           Bad{"https://"sv, "no host"},
           Bad{"http:///etc/passwd"sv, "no host"},
           Bad{"mailto:"sv, "nothing follows"},
       }) {
    log.Clear();
    EXPECT_FALSE(Device::OpenUrl(bad.url)) << bad.url;
    EXPECT_TRUE(log.Contains(bad.reason, LogLevel::Warning)) << bad.url;
  }
}

TEST_F(DeviceTest, OpenUrlHandsTheUrlToXdgOpenAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open that reports its arguments through a FIFO, found first on PATH.
  const std::string fifo = (folder / "report").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string script = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + fifo + "'\n";
  ASSERT_TRUE(Files::WriteAll(folder / "xdg-open", script));
  ASSERT_EQ(::chmod((folder / "xdg-open").c_str(), 0700), 0);
  // The temporary folder is the whole of PATH, so an installed xdg-open cannot be picked instead.
  // The script names /bin/sh by its full path and therefore still starts.
  EnvVar path("PATH", folder.Path().string());

  // Open for reading first (non-blocking) so the writer has somewhere to go.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // Characters a shell would act on.
  const std::string url =
      "https://example.com/a?b=1&c=$(touch${IFS}" + (folder / "pwned").string() + ");d='e'|f";
  ASSERT_TRUE(Device::OpenUrl(url));

  std::string report;
  // The report may arrive in pieces, so reading goes on until the writer closes. On Linux, poll
  // does not report a hang-up on a FIFO that has had no writer since it was opened, so the loop
  // waits for the script to start instead of ending on a read of 0.
  for (;;) {
    pollfd entry{reader, POLLIN, 0};
    ASSERT_GT(::poll(&entry, 1, 10000), 0) << "the stand-in opener never reported";
    char buffer[4096];
    ssize_t n = ::read(reader, buffer, sizeof(buffer));
    if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
    if (n == 0) break;  // the writer closed
    // EAGAIN means only that nothing is there at the moment, so the loop polls again. Another
    // error ends it, and the comparison below then judges what was read.
    if (n < 0 && errno != EAGAIN) break;
  }
  ::close(reader);
  // The leading 1 is the argument count. A shell on the way would have split or expanded the URL,
  // and its touch command would have created the file checked next.
  EXPECT_EQ(report, "1|" + url);
  EXPECT_FALSE(Files::Exists(folder / "pwned"));
  EXPECT_FALSE(log.Contains("not opening"));
}

TEST_F(DeviceTest, OpenUrlLogsTheUrlWhenNoOpenerExists) {
  EnvVar path("PATH", folder.Path().string());  // empty: no xdg-open anywhere
  // A missing opener is not a refusal: the URL is valid, so the call returns true and only an Info
  // line tells that nothing was opened.
  EXPECT_TRUE(Device::OpenUrl("https://example.com/store"));
  EXPECT_TRUE(log.Contains("No URL opener; not opening https://example.com/store", LogLevel::Info));
}

}  // namespace
}  // namespace engine
