/*
 * Checks the build information and the file layer beneath the saves. The build info tests go from
 * text parsed into BuildInfoData, through its written form, up to the static BuildInfo answers,
 * which read the resource of the current world and remember the last run in the default key/value
 * store. The file tests run over CoreTest's temporary folder, which doubles as the data folder, so
 * the rule that writes stay inside it can be tried for real. They cover plain and enciphered text,
 * raw bytes, images, the stored user id and a save document held as an asset.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "game/core/BuildInfo.h"
#include "game/core/BuildInfoData.h"
#include "game/core/FileUtil.h"
#include "game/core/KeychainAccess.h"
#include "game/core/SaveDocumentAsset.h"
#include "game/core/SaveFile.h"
#include "tests/game/core/CoreTestSupport.h"

namespace OVFramework::Core {
namespace {

namespace fs = std::filesystem;
using Utilities::FileUtil;

TEST(BuildInfoDataTest, ParsesKeysExactlyAndTrimsValues) {
  // The text mixes CRLF and LF line ends. "AppVersion: 1.4.2 \r" must come out as "1.4.2", so
  // blanks and the carriage return are cut from the value, while lines without a colon and unknown
  // keys are passed over without an error.
  BuildInfoData data(
      "[BuildInfo]\r\n"
      "AppVersion: 1.4.2 \r\n"
      "BuildNumber:87\n"
      "Revision:\n"
      "IsRetail: TRUE\n"
      "IsDevelopmentBuild:false\n"
      "ProductName : skipped\n"  // a blank before the colon makes another key
      "no colon here\n"
      "\n"
      "Unknown: x\n"
      "CompanyName: Orvane: Games\n");
  EXPECT_EQ(data.AppVersion, "1.4.2");
  EXPECT_EQ(data.BuildNumber, "87");
  EXPECT_EQ(data.Revision, "");
  EXPECT_TRUE(data.IsRetail);
  EXPECT_FALSE(data.IsDevelopmentBuild);
  EXPECT_EQ(data.ProductName, "");
  EXPECT_EQ(data.CompanyName, "Orvane: Games");  // split at the first colon only
  // Unlike unknown keys, a first line without the brackets and a boolean that is neither true nor
  // false are refused with an exception.
  EXPECT_THROW(BuildInfoData("BuildInfo\nAppVersion:1"), std::invalid_argument);
  EXPECT_THROW(BuildInfoData("[BuildInfo]\nIsRetail: yes"), std::invalid_argument);
}

TEST(BuildInfoDataTest, ToStringReadsBack) {
  BuildInfoData data;
  data.AppVersion = "2.0";
  data.BuildNumber = "5";
  data.Revision = "abc1234";
  data.IsRetail = true;
  data.CompanyName = "Orvane";
  // The written form has a blank after some colons and none after others, and unset fields still
  // get their line. The comparison is exact, so any change of spacing or order shows here; reading
  // back works because values are trimmed.
  EXPECT_EQ(
      data.ToString(),
      "[BuildInfo]\nAppVersion:2.0\nBuildNumber:5\nBuildDate: \nIsRetail: True\nIsDevelopmentBuild: False\n"
      "CompanyName: Orvane\nProductName: \niPhoneBundleIdentifier: \nRevision:abc1234\n");
  BuildInfoData back(data.ToString());
  EXPECT_EQ(back.Revision, "abc1234");
  EXPECT_TRUE(back.IsRetail);
}

TEST(BuildInfoDataTest, TheBuildsOwnResourceParses) {
  // These values differ from build to build, so the test only asks that the generated resource
  // parses and that the three fields are filled.
  auto text = engine::Files::ReadAll(fs::path(VARDOSK_GENERATED_ASSETS) / "Resources/BuildInfo.txt");
  ASSERT_TRUE(text);
  BuildInfoData data(*text);
  EXPECT_FALSE(data.AppVersion.empty());
  EXPECT_FALSE(data.BuildNumber.empty());
  EXPECT_FALSE(data.Revision.empty());
}

class BuildInfoTest : public test::CoreTest {
 protected:
  // Writes content as the BuildInfo resource of a fresh world and makes that world the current
  // one, which is where BuildInfo looks. Empty content writes no file at all, which stands for a
  // missing resource. The caller owns the world and keeps it while asking BuildInfo.
  std::unique_ptr<engine::World> MakeWorld(const std::string& content) {
    fs::create_directories(temp / "assets/Resources");
    if (!content.empty()) engine::Files::WriteAll(temp / "assets/Resources/BuildInfo.txt", content);
    engine::WorldOptions options;
    options.assets = temp / "assets";
    options.loadSettings = false;
    auto world = std::make_unique<engine::World>(std::move(options));
    world->MakeCurrent();
    return world;
  }
};

TEST_F(BuildInfoTest, RevisionIsShownWhileChangesCompareTheRawBuildNumber) {
  auto world = MakeWorld("[BuildInfo]\nAppVersion:1.4.2\nBuildNumber:87\nRevision:f00d\n");
  EXPECT_EQ(BuildInfo::AppVersion(), "1.4.2");
  // With a revision present, the number shown is the revision "f00d" and not 87.
  EXPECT_EQ(BuildInfo::BuildNumber(), "f00d");
  EXPECT_EQ(BuildInfo::LastRunBuildNumber(), "");  // first run after installation
  EXPECT_TRUE(BuildInfo::HasBuildNumberChanged());
  // The raw 87 is in the store before the test sets anything, so the queries above have already
  // recorded it. Storing "f00d" instead would make the later comparison with 87 report a change.
  EXPECT_EQ(engine::KeyValueStore::Default().GetString("LastRunBuildNumber"), "87");
  BuildInfo::SetLastRunBuildNumber("87");
  EXPECT_FALSE(BuildInfo::HasBuildNumberChanged());
  EXPECT_EQ(BuildInfo::Instance(), BuildInfo::Instance());
}

TEST_F(BuildInfoTest, AMissingOrBrokenResourceAnswersEmptyText) {
  // The empty string leaves the file out; the second text has no section header and fails to
  // parse. Both must give the same answers.
  for (const std::string& content : {std::string(), std::string("not build info")}) {
    engine::LogCapture log;
    auto world = MakeWorld(content);
    EXPECT_EQ(BuildInfo::Data(), nullptr);
    EXPECT_EQ(BuildInfo::AppVersion(), "");
    EXPECT_EQ(BuildInfo::BuildNumber(), "");
    // No number is stored here either, yet without data the answer is "not changed", unlike a
    // first run with valid data.
    EXPECT_FALSE(BuildInfo::HasBuildNumberChanged());
    // MakeWorld does not remove an old file when the content is empty, so each round cleans up
    // after itself.
    fs::remove(temp / "assets/Resources/BuildInfo.txt");
  }
}

class FilesTest : public test::CoreTest {};

TEST_F(FilesTest, PlainAndEncipheredTextFiles) {
  SaveFile file("config.bin", temp.Path());
  EXPECT_FALSE(file.Exists());
  // An empty name joined to the folder would give the folder itself, which is there, yet it must
  // not count as an existing file.
  EXPECT_FALSE(SaveFile("", temp.Path()).Exists());
  EXPECT_THROW(file.Read(), std::runtime_error);
  // The escapes are two Cyrillic letters in UTF-8, so the round trips cover multi-byte text and
  // not just ASCII.
  const std::string text = "{\"OVAds\": \"\xD0\xB4\xD0\xB0\"}";
  file.Write(text);
  auto bytes = *engine::Files::ReadAllBytes(file.FullPath());
  EXPECT_EQ(bytes[0], 0xEF);  // byte order mark
  EXPECT_EQ(file.Read(), text);
  // Writes over the plain file of the same name; from here on it holds cipher bytes.
  file.Write("kq7vbmelt", text);
  EXPECT_EQ(file.Read("kq7vbmelt"), text);  // without the byte order mark
  engine::LogCapture log;
  EXPECT_THROW(file.Read("another secret"), std::runtime_error);
  auto cipher = *engine::Files::ReadAllBytes(file.FullPath());
  // The cipher works in blocks of 16 bytes, so the length is a whole number of blocks whatever the
  // text length.
  EXPECT_EQ(cipher.size() % 16, 0u);
  EXPECT_EQ(SaveFile::Read("kq7vbmelt", std::span<const std::uint8_t>(cipher)), text);
  // The same secret always gives the same bytes: the format has a fixed salt and IV.
  EXPECT_EQ(SaveFile::Encipher("kq7vbmelt", text), cipher);
  file.Delete();
  EXPECT_FALSE(file.Exists());
}

TEST_F(FilesTest, BinaryFilesStayInsideTheDataFolder) {
  // The folders under "cp" do not exist yet, so SaveTo has to create them.
  fs::path image = temp / "cp/com.other.app/icon.png";
  ASSERT_TRUE(FileUtil::SaveTo(std::vector<std::uint8_t>(100, 7), image));
  ASSERT_TRUE(FileUtil::SaveTo(std::vector<std::uint8_t>(10, 1), image));
  // The second, shorter save replaces the first: 10 bytes remain, not 100 with a new beginning.
  EXPECT_EQ(FileUtil::GetBinary(image)->size(), 10u);
  engine::LogCapture log;
  // "cp/.." leads back to the temporary folder and the next ".." to its parent. The path still
  // begins with the data folder's own text, so a plain prefix comparison would let it through; it
  // has to be resolved first.
  EXPECT_FALSE(FileUtil::SaveTo(std::vector<std::uint8_t>(1, 1), temp / "cp/../../escape.png"));
  EXPECT_FALSE(FileUtil::SaveTo(std::vector<std::uint8_t>(1, 1), "/tmp/elsewhere.png"));
  EXPECT_TRUE(log.Contains("Save file exception:"));
  EXPECT_FALSE(fs::exists(temp.Path().parent_path() / "escape.png"));
  EXPECT_FALSE(FileUtil::GetBinary(temp / "missing.png"));
  EXPECT_FALSE(FileUtil::GetBinary(""));
}

TEST_F(FilesTest, ImagesDecodeFromTheCache) {
  // A 1x1 red PNG.
  auto png = test::Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                          0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                          0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08,
                          0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D,
                          0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82});
  fs::path file = temp / "cp/icon.png";
  ASSERT_TRUE(FileUtil::SaveTo(png, file));
  engine::LogCapture log;
  auto texture = FileUtil::GetTexture(file);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 1);
  EXPECT_EQ(texture->GetPixel(0, 0).r, 255);
  EXPECT_TRUE(log.Contains(",texture size:(1,1)"));
  // Saving picks the codec by extension: JPEG only for "jpg" in any case.
  for (const char* name : {"a.png", "b.JPG", "c.jpeg"}) {
    ASSERT_TRUE(FileUtil::SaveTo(texture.get(), temp / "cp" / name)) << name;
    auto saved = *FileUtil::GetBinary(temp / "cp" / name);
    // A JPEG stream starts with the bytes FF D8. By this test "c.jpeg" is not saved as JPEG, in
    // line with IsJpegName.
    bool jpeg = saved.size() > 2 && saved[0] == 0xFF && saved[1] == 0xD8;
    EXPECT_EQ(jpeg, std::string(name) == "b.JPG") << name;
  }
  EXPECT_FALSE(FileUtil::SaveTo(static_cast<const engine::Texture*>(nullptr), temp / "cp/x.png"));
  // Three bytes that are no image replace the PNG at the same path. The null result also shows
  // that the texture decoded earlier is not handed out again.
  ASSERT_TRUE(FileUtil::SaveTo(test::Bytes({1, 2, 3}), file));
  EXPECT_EQ(FileUtil::GetTexture(file), nullptr);
  EXPECT_EQ(FileUtil::GetTexture(temp / "none.png"), nullptr);
}

TEST(FileUtilTest, NamesAndExtensions) {
  struct Case {
    const char* file;
    const char* extension;
    bool jpeg;
  };
  // The extension is what follows the last dot, in its original case, and only within the last
  // path segment: "a.tar.gz" gives "gz", while the dot in "dir.v2/file" does not count.
  const Case cases[] = {{"a.png", "png", false},
                        {"photo.JPG", "JPG", true},
                        {"photo.jpeg", "jpeg", false},
                        {"noext", "", false},
                        {"", "", false},
                        {"a.tar.gz", "gz", false},
                        {"dir.v2/file", "", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileUtil::GetFileExtension(c.file), c.extension) << c.file;
    EXPECT_EQ(FileUtil::IsJpegName(c.file), c.jpeg) << c.file;
  }
  // Returns the name of the last folder, not the path of the parent. A trailing slash is ignored,
  // so "/data/cache/" gives "cache".
  EXPECT_EQ(FileUtil::GetDirectory("/data/cache/com.other.app"), "com.other.app");
  EXPECT_EQ(FileUtil::GetDirectory("/data/cache/"), "cache");
}

TEST_F(FilesTest, UserIdLivesInTheDeviceStore) {
  // An id that was never stored reads as empty text, not as an error.
  EXPECT_EQ(KeychainAccess::GetKeychainString(), "");
  KeychainAccess::SetKeychainString("0123abcd");
  EXPECT_EQ(KeychainAccess::GetKeychainString(), "0123abcd");
  EXPECT_FALSE(engine::KeyValueStore::Default().HasUnsavedChanges());  // flushed at once
}

TEST(SaveDocumentAssetTest, HoldsADocumentAsRawBytes) {
  SaveDocumentAsset asset;
  SaveDocument document(3);
  document.Root().Set("coins", 250);
  asset.SetDocument(document);
  auto back = asset.Document();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Version(), 3);
  EXPECT_EQ(SaveValue::AsInt(back->Root()["coins"]), 250);
}

}  // namespace
}  // namespace OVFramework::Core
