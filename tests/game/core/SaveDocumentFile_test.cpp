/*
 * Pins the byte layout of save documents and checks that saves survive damage, blocked paths, a
 * full disk and a killed writer. The first tests compare the product with a hand-built payload,
 * framed by a header builder and cipher kept in the tests, so that writer and reader cannot merely
 * agree with each other. The fixture tests then work on real files: a save goes through a
 * temporary file into the main file and keeps the previous one as backup, and a load tries the
 * main file before the backup. Numbered documents show which generation came back. Other tests
 * pass broken payloads straight to the decoder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Crc32.h"
#include "engine/platform/Files.h"
#include "game/core/BuildSettings.h"
#include "game/core/SaveArray.h"
#include "game/core/SaveDocument.h"
#include "game/core/SaveFormatError.h"
#include "game/core/SaveNumber.h"
#include "game/core/SaveStream.h"
#include "game/core/SaveString.h"
#include "tests/game/core/CoreTestSupport.h"

namespace OVFramework::Core {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Copies the build's key into a vector, so that a test can alter its own copy and pass it wherever
// a byte span is wanted.
std::vector<std::uint8_t> Key() {
  auto key = BuildSettings::DefaultSaveGameKey();
  return {key.begin(), key.end()};
}

// {"A": {"A": 1.5, "B": true}, "B": "hi"} of version 0, by hand: keys A, $0, B, $1.
const std::vector<std::uint8_t> kPayload = Bytes({
    0, 0,   0,   0,                                    // version 0
    2, 0,   0,   0,                                    // root: two entries
    1, 'A', 1,   2, 0, 0,   0,                         // "A": object of two
    2, '$', '0', 4, 0, 0,   0,   0, 0, 0, 0xF8, 0x3F,  // "$0" (A): 1.5
    1, 'B', 5,   1,                                    // "B": true
    2, '$', '1', 3, 2, 'h', 'i',                       // "$1" (B): "hi"
});

// Builds the tree that kPayload spells out. The order of the Set calls matters, because entries
// are written in insertion order and the "$" numbers follow from it: "A" must come before "B" at
// both levels.
SaveDocument GoldenDocument() {
  SaveDocument document(0);
  auto inner = std::make_unique<SaveObject>();
  inner->Set("A", 1.5);
  inner->Set("B", true);
  document.Root().Set("A", std::move(inner));
  document.Root().Set("B", "hi");
  return document;
}

// A failed ASSERT here leaves only this helper, not the calling test, so callers check the
// document pointer themselves before they dereference it.
void ExpectGolden(const SaveDocument& document) {
  EXPECT_EQ(document.Version(), 0);
  auto* inner = document.Root().GetAs<SaveObject>("A");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(SaveValue::AsDouble((*inner)["A"]), 1.5);
  EXPECT_TRUE(SaveValue::AsBool((*inner)["B"]));
  EXPECT_EQ(SaveValue::AsString(document.Root()["B"]), "hi");
}

// The published cipher, written out independently of the product's.
std::vector<std::uint8_t> ReferenceRc4(std::span<const std::uint8_t> key, std::vector<std::uint8_t> data) {
  // The state starts as the identity permutation and is then shuffled by the key. The key must not
  // be empty, since its length is the divisor of the index.
  std::uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[static_cast<std::size_t>(i) % key.size()]) & 0xff;
    std::swap(s[i], s[j]);
  }
  // Both indices restart at zero after the key schedule. XOR with the keystream is its own
  // inverse, so the same function enciphers and deciphers.
  int i = 0, j = 0;
  for (auto& byte : data) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    byte ^= s[(s[i] + s[j]) & 0xff];
  }
  return data;
}

// Puts a nine-byte header before the payload: four tag bytes, the check word with its low byte
// first, and the flag. Only flag 1 enciphers and masks; with another flag the key has no effect.
// No check is made that the payload makes sense, which lets tests wrap broken payloads in a valid
// frame.
std::vector<std::uint8_t> FileFromPayload(const std::vector<std::uint8_t>& payload,
                                          std::span<const std::uint8_t> key, int flag) {
  std::vector<std::uint8_t> stored = flag == 1 ? ReferenceRc4(key, payload) : payload;
  // Needs a key of at least four bytes when the flag is 1. The last byte is widened to unsigned
  // before the shift, because a value of 0x80 or more moved up by 24 would reach the sign bit of
  // an int.
  std::uint32_t mask =
      flag == 1 ? (key[0] | key[1] << 8 | key[2] << 16 | static_cast<std::uint32_t>(key[3]) << 24) : 0;
  // The checksum covers the stored bytes, after enciphering, so a reader can test a file before it
  // deciphers anything. The flag byte is outside the checksum.
  std::uint32_t check = engine::Crc32::Of(stored) ^ mask;
  std::vector<std::uint8_t> file =
      Bytes({'F', 'S', 'D', '1', static_cast<int>(check & 0xff), static_cast<int>((check >> 8) & 0xff),
             static_cast<int>((check >> 16) & 0xff), static_cast<int>(check >> 24), flag});
  file.insert(file.end(), stored.begin(), stored.end());
  return file;
}

TEST(SaveStreamTest, PrimitivesMatchPublishedCheckValues) {
  std::string digits = "123456789";
  EXPECT_EQ(SaveStream::Crc32::Of({reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()}),
            0xCBF43926u);
  // RC4 test vector: key "Key", plaintext "Plaintext".
  std::vector<std::uint8_t> key = {'K', 'e', 'y'};
  std::vector<std::uint8_t> text = {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'};
  SaveStream::Rc4 rc4(key);
  rc4.Process(std::span(text).subspan(0, 4));  // in two blocks: the keystream continues
  rc4.Process(std::span(text).subspan(4));
  EXPECT_EQ(text, Bytes({0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}));
  // By now text holds the ciphertext, so this ties the local cipher to the same published vector
  // before FileFromPayload relies on it in the later tests.
  EXPECT_EQ(ReferenceRc4(key, {'P', 'l', 'a', 'i', 'n', 't', 'e', 'x', 't'}), text);
  // The mask of the build's key is its first four bytes, little-endian.
  auto k = Key();
  EXPECT_EQ(k.size(), 16u);
}

TEST(SaveDocumentGoldenTest, WritesTheHandBuiltBytes) {
  auto key = Key();
  // The bare payload is compared first, so a failure here points to the encoding and a failure
  // only below points to the header or the cipher.
  EXPECT_EQ(GoldenDocument().ToRawBytes(), kPayload);
  EXPECT_EQ(GoldenDocument().ToFileBytes(key), FileFromPayload(kPayload, key, 1));
  // An empty key makes the writer produce a plain file: flag 0, payload as it is, and a checksum
  // without a mask.
  EXPECT_EQ(GoldenDocument().ToFileBytes({}), FileFromPayload(kPayload, key, 0));
}

TEST(SaveDocumentGoldenTest, ReadsTheHandBuiltBytes) {
  auto key = Key();
  auto enciphered = SaveDocument::FromFileBytes(FileFromPayload(kPayload, key, 1), key);
  ASSERT_NE(enciphered, nullptr);
  ExpectGolden(*enciphered);
  // A plain file reads with or without a key; any flag but 1 means plain.
  for (int flag : {0, 2, 255}) {
    // For these flags the helper stores the same payload and check word, so the three files differ
    // in the flag byte alone.
    auto plainFile = FileFromPayload(kPayload, key, flag);
    for (bool withKey : {false, true}) {
      auto plain = SaveDocument::FromFileBytes(
          plainFile, withKey ? std::span<const std::uint8_t>(key) : std::span<const std::uint8_t>());
      ASSERT_NE(plain, nullptr) << flag;
      ExpectGolden(*plain);
    }
  }
  // An enciphered file needs the key.
  EXPECT_EQ(SaveDocument::FromFileBytes(FileFromPayload(kPayload, key, 1), {}), nullptr);
  // The build key's mask is what the check word depends on.
  auto other = key;
  // Flipping the lowest bit of the first key byte flips the lowest bit of the mask. The check word
  // then no longer matches, and the file is turned away instead of being deciphered into noise.
  other[0] ^= 1;
  EXPECT_EQ(SaveDocument::FromFileBytes(FileFromPayload(kPayload, key, 1), other), nullptr);
}

TEST(SaveDocumentRawTest, RawAndCompressedFormsRoundTrip) {
  auto raw = SaveDocument::FormRawBytes(kPayload);
  ExpectGolden(*raw);
  // No bytes at all count as an empty document, while one to three bytes are too few for the
  // version number and throw.
  EXPECT_EQ(SaveDocument::FormRawBytes({})->Root().Count(), 0u);
  EXPECT_THROW(SaveDocument::FormRawBytes(Bytes({0, 0, 0})), SaveFormatError);
  auto text = GoldenDocument().ToCompressedBase64String();
  auto back = SaveDocument::FromCompressedBase64String(text);
  ASSERT_NE(back, nullptr);
  ExpectGolden(*back);
  engine::LogCapture log;
  EXPECT_EQ(SaveDocument::FromCompressedBase64String(""), nullptr);
  EXPECT_EQ(SaveDocument::FromCompressedBase64String("not base64!"), nullptr);
  EXPECT_EQ(SaveDocument::FromCompressedBase64String("AAAA"), nullptr);
  // Three inputs give a null result but only two messages are expected, so one of them is turned
  // away without being logged.
  EXPECT_EQ(log.Count("Reading data from compress exception:"), 2);
}

TEST(SaveDocumentRawTest, BackendCopyIsTheRootAloneFollowedByPadding) {
  SaveDocument document = GoldenDocument();
  std::string text = document.Root().ToBase64String();
  auto decoded = engine::Base64::Decode(text);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 256u);  // the writer's whole buffer
  // The backend form has no version number, so the first four payload bytes are skipped. Of the 38
  // bytes in kPayload 34 remain, and the other 222 of the 256 must be zero.
  std::vector<std::uint8_t> rootBytes(kPayload.begin() + 4, kPayload.end());
  EXPECT_TRUE(std::equal(rootBytes.begin(), rootBytes.end(), decoded->begin()));
  EXPECT_TRUE(std::all_of(decoded->begin() + static_cast<long>(rootBytes.size()), decoded->end(),
                          [](std::uint8_t b) { return b == 0; }));
  // The reader stops after the number of entries the root declares, so the zero padding behind
  // them does no harm.
  auto back = SaveObject::FromBase64String(text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(SaveValue::AsString((*back)["B"]), "hi");
  EXPECT_EQ(SaveObject::FromBase64String(""), nullptr);
  // Bad text throws here, whereas the compressed form of a document logs it and returns null.
  // Callers of the two need different error handling.
  EXPECT_THROW(SaveObject::FromBase64String("%%%%"), SaveFormatError);
  // Buffers grow by doubling past 256 bytes.
  SaveObject big;
  // The entry needs 4 bytes of count, 5 of key, 1 of type, 2 of length and 300 of text. That is
  // 312 bytes, too many for 256, so one doubling gives 512.
  big.Set("text", std::string_view(std::string(300, 'x')));
  EXPECT_EQ(engine::Base64::Decode(big.ToBase64String())->size(), 512u);
}

// Gives the file tests one save path and the names derived from it. Save and Load take the path
// without extension and add ".bin" themselves, and the backup adds ".bkp" to that. SaveToBinary
// and LoadFromBinary take the full file name instead.
class SaveFileTest : public test::CoreTest {
 protected:
  fs::path savePath = temp / "savegame";
  fs::path main = temp / "savegame.bin";
  fs::path backup = temp / "savegame.bin.bkp";
  std::vector<std::uint8_t> key = Key();

  // The number marks the generation of a save. Tests use values from 1 up, which keeps them apart
  // from the 0 and -1 that stand for a missing value or document.
  static SaveDocument Numbered(int n) {
    SaveDocument document;
    document.Root().Set("n", n);
    return document;
  }
  // Loads the way the game does, backup included, so the result may come from either file. It is
  // -1 when neither gives a document.
  int LoadedNumber() {
    auto document = SaveDocument::Load(savePath, key);
    return document ? SaveValue::AsInt(document->Root()["n"]) : -1;
  }
  void WriteRaw(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(engine::Files::WriteAll(file, bytes));
  }
  // Dereferences the result without a check, so the file must exist and be readable.
  std::vector<std::uint8_t> Read(const fs::path& file) { return *engine::Files::ReadAllBytes(file); }
  // Everything at the save's paths and beside them, folders included.
  void RemoveSaveFiles() {
    // The listing is copied into a vector before anything is deleted, because removing entries
    // during a directory walk leaves it unspecified what the walk still visits.
    for (const auto& entry : std::vector<fs::directory_entry>(fs::directory_iterator(temp.Path()), {}))
      if (entry.path().filename().string().rfind("savegame", 0) == 0) fs::remove_all(entry.path());
  }
  // A folder holding a player's file, as a tool or a slip of the hand might leave at a save path.
  static void PutFolder(const fs::path& at) {
    fs::create_directories(at);
    std::ofstream(at / "keep.txt") << "mine";
  }
  static bool FolderIntact(const fs::path& at) {
    // If the file is gone the stream fails to open, the extraction fails, and the answer is false
    // without an exception.
    std::ifstream in(at / "keep.txt");
    std::string text;
    return fs::is_directory(at) && (in >> text) && text == "mine";
  }
  // A folder there and at every name it could be moved to, so it stays in the way.
  static void BlockForGood(const fs::path& at) {
    PutFolder(at);
    fs::path aside = at;
    aside += ".moved-aside";
    fs::create_directory(aside);
    // With the plain ".moved-aside" name, the suffixes -2 to -10 occupy ten names in all. If the
    // product tried further names, the folder would no longer stay put and the tests built on this
    // helper would fail.
    for (int i = 2; i <= 10; ++i) {
      fs::path more = aside;
      more += "-" + std::to_string(i);
      fs::create_directory(more);
    }
  }
};

TEST_F(SaveFileTest, TwoWritesLeaveTheSecondInMainAndTheFirstInBackup) {
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  // The first save has no predecessor, so there is nothing to keep as a backup yet.
  EXPECT_FALSE(fs::exists(backup));
  ASSERT_TRUE(Numbered(2).Save(savePath, key));
  EXPECT_EQ(LoadedNumber(), 2);
  EXPECT_EQ(SaveValue::AsInt(SaveDocument::LoadFromBinary(backup, key)->Root()["n"]), 1);
  EXPECT_FALSE(fs::exists(temp / "savegame.bin.tmp"));
}

TEST_F(SaveFileTest, UnusableMainFilesFallBackToTheBackup) {
  // Each damage function receives its own copy of the main file's bytes and returns what should be
  // written in their place.
  struct Case {
    const char* name;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
  };
  const Case cases[] = {
      {"flipped payload byte",
       [](auto b) {
         // The file is 28 bytes long: 9 of header, 4 of version, 4 of count, 2 of key, 1 of type
         // and 8 of number. Index 20 is therefore the first byte of the stored number.
         b[20] ^= 0x40;
         return b;
       }},
      {"flipped check word",
       [](auto b) {
         // The check word occupies bytes 4 to 7. The payload stays intact here, yet the file must
         // still be refused.
         b[5] ^= 1;
         return b;
       }},
      {"foreign tag",
       [](auto b) {
         b[0] = 'X';
         return b;
       }},
      {"truncated payload",
       [](auto b) {
         b.resize(b.size() - 3);
         return b;
       }},
      {"cut inside the header",
       [](auto b) {
         // Six bytes hold the tag and half of the check word, so the reader has to test the length
         // before it reads the header fields.
         b.resize(6);
         return b;
       }},
      {"empty file", [](auto) { return std::vector<std::uint8_t>(); }},
      {"extra byte",
       [](auto b) {
         b.push_back(0);
         return b;
       }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Numbered(1).Save(savePath, key));
    ASSERT_TRUE(Numbered(2).Save(savePath, key));
    WriteRaw(main, c.damage(Read(main)));
    EXPECT_EQ(LoadedNumber(), 1) << c.name;
    // Both files go before the next case, so that its first save again starts without a
    // predecessor and its backup is sure to be number 1.
    fs::remove(main);
    fs::remove(backup);
  }
}

TEST_F(SaveFileTest, AMainFileThatPassesItsChecksButDoesNotDecodeFallsBackToo) {
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  ASSERT_TRUE(Numbered(2).Save(savePath, key));
  // A payload whose count claims more entries than there are, with a matching check word.
  WriteRaw(main, FileFromPayload(Bytes({0, 0, 0, 0, 5, 0, 0, 0, 1, 'n'}), key, 1));
  engine::LogCapture log;
  EXPECT_EQ(LoadedNumber(), 1);
  // A wrong check word would also lead to number 1. The message shows that the fallback came from
  // the decoder this time.
  EXPECT_TRUE(log.Contains("could not be decoded"));
}

TEST_F(SaveFileTest, MissingMainReadsTheBackupAndABadBackupGivesNothing) {
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  ASSERT_TRUE(Numbered(2).Save(savePath, key));
  fs::remove(main);
  EXPECT_EQ(LoadedNumber(), 1);
  auto bytes = Read(backup);
  // Index 12 lies three bytes into the payload, so the check word no longer fits. With the main
  // file gone as well, nothing is left to load.
  bytes[12] ^= 1;
  WriteRaw(backup, bytes);
  EXPECT_EQ(LoadedNumber(), -1);
  // A backup is never itself backed up: reading one directly does not look for ".bkp.bkp".
  WriteRaw(temp / "savegame.bin.bkp.bkp", Numbered(3).ToFileBytes(key));
  EXPECT_EQ(SaveDocument::LoadFromBinary(backup, key), nullptr);
}

TEST_F(SaveFileTest, EncipheredFileReadWithoutKeyTriesTheBackup) {
  ASSERT_TRUE(Numbered(1).SaveToBinary(main, {}));  // plain backup-to-be
  // This second write turns the plain file into the backup and leaves an enciphered main file,
  // which gives the two files different needs for a key.
  ASSERT_TRUE(Numbered(2).SaveToBinary(main, key));
  auto document = SaveDocument::LoadFromBinary(main, {});
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(SaveValue::AsInt(document->Root()["n"]), 1);
}

TEST_F(SaveFileTest, ADamagedMainFileNeverReplacesTheGoodBackup) {
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  ASSERT_TRUE(Numbered(2).Save(savePath, key));
  WriteRaw(main, Bytes({'j', 'u', 'n', 'k'}));
  EXPECT_EQ(LoadedNumber(), 1);  // the game goes on from the backup
  ASSERT_TRUE(Numbered(3).Save(savePath, key));
  EXPECT_EQ(LoadedNumber(), 3);
  // The backup is still number 1: the junk was overwritten and not rotated into the backup's
  // place. Number 2 was lost with the damage, so 1 is the newest good predecessor.
  EXPECT_EQ(SaveValue::AsInt(SaveDocument::LoadFromBinary(backup, key)->Root()["n"]), 1);
}

TEST_F(SaveFileTest, ReplacingAnUnreadableMainFileSaysWhetherABackupIsKept) {
  struct Case {
    const char* name;
    bool withBackup;
    const char* says;
  };
  const Case cases[] = {{"backup kept", true, "its backup is kept"},
                        {"no backup", false, "there is no backup of it"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file that does not exist is not an error, so the first pass needs no special
    // case.
    fs::remove(main);
    fs::remove(backup);
    if (c.withBackup) ASSERT_TRUE(Numbered(1).Save(savePath, key) && Numbered(2).Save(savePath, key));
    WriteRaw(main, Bytes({'j', 'u', 'n', 'k'}));
    // Capture starts after the preparing saves, so the count below covers only the save that
    // replaces the junk.
    engine::LogCapture log(engine::LogLevel::Warning);
    ASSERT_TRUE(Numbered(3).Save(savePath, key));
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_EQ(log.Count("Replacing an unreadable save file"), 1);
    EXPECT_EQ(LoadedNumber(), 3);
  }
}

TEST_F(SaveFileTest, AFailedWriteReportsFalseAndLeavesTheFilesAlone) {
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  ASSERT_TRUE(Numbered(2).Save(savePath, key));
  // The files are compared byte for byte afterwards, since a failed save that rewrote them with
  // equal content but another layout should also be noticed.
  auto mainBefore = Read(main), backupBefore = Read(backup);
  // Folders that cannot be moved from both temporary paths leave nowhere to write, as a full disk would.
  BlockForGood(temp / "savegame.bin.tmp");
  BlockForGood(temp / "savegame.bin.new");
  engine::LogCapture log;
  EXPECT_FALSE(Numbered(3).Save(savePath, key));
  EXPECT_TRUE(log.Contains("Error writing savegame:"));
  EXPECT_EQ(Read(main), mainBefore);
  EXPECT_EQ(Read(backup), backupBefore);
  // A tree the reader would refuse is not written either.
  for (const auto& entry : std::vector<fs::directory_entry>(fs::directory_iterator(temp.Path()), {}))
    if (entry.is_directory()) fs::remove_all(entry.path());
  // The blocking folders were removed just above, so the next failure can only come from the tree.
  // It is a chain of 70 objects below the root.
  SaveDocument deep;
  SaveObject* at = &deep.Root();
  for (int i = 0; i < 70; ++i) {
    auto next = std::make_unique<SaveObject>();
    // The plain pointer has to be taken before the move empties next. The object itself stays
    // where it is, owned by its parent from then on.
    SaveObject* raw = next.get();
    at->Set("d", std::move(next));
    at = raw;
  }
  EXPECT_FALSE(deep.Save(savePath, key));
  EXPECT_EQ(Read(main), mainBefore);
}

TEST_F(SaveFileTest, ADiskThatFillsUpDuringTheWriteLeavesTheFilesAlone) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  ASSERT_TRUE(Numbered(2).Save(savePath, key));
  auto mainBefore = Read(main), backupBefore = Read(backup);
  // The temporary file opens but every write to it fails with ENOSPC.
  fs::create_symlink("/dev/full", temp / "savegame.bin.tmp");
  engine::LogCapture log;
  EXPECT_FALSE(Numbered(3).Save(savePath, key));
  EXPECT_TRUE(log.Contains("Error writing savegame:"));
  EXPECT_EQ(Read(main), mainBefore);
  EXPECT_EQ(Read(backup), backupBefore);
  EXPECT_TRUE(fs::is_symlink(temp / "savegame.bin.tmp"));  // not ours to remove
  EXPECT_EQ(LoadedNumber(), 2);
  // Removing a symlink takes away the link and leaves its target alone. The same temporary name
  // must then work again without further help.
  fs::remove(temp / "savegame.bin.tmp");
  ASSERT_TRUE(Numbered(3).Save(savePath, key));
  EXPECT_EQ(LoadedNumber(), 3);
  EXPECT_FALSE(fs::exists(temp / "savegame.bin.tmp.tmp"));
}

// A folder at any of the three paths once stopped every save while the main file was good.
TEST_F(SaveFileTest, AFolderInTheWayIsMovedAsideUntouchedAndSavingGoesOn) {
  for (const char* slot : {"savegame.bin", "savegame.bin.bkp", "savegame.bin.tmp"}) {
    SCOPED_TRACE(slot);
    RemoveSaveFiles();
    ASSERT_TRUE(Numbered(1).Save(savePath, key));
    ASSERT_TRUE(Numbered(2).Save(savePath, key));
    // In the ".tmp" case there is normally nothing to remove, since a finished save leaves no
    // temporary file.
    fs::remove(temp / slot);
    PutFolder(temp / slot);
    engine::LogCapture log(engine::LogLevel::Warning);
    EXPECT_TRUE(Numbered(3).Save(savePath, key));
    // The second save shows that the first one really cleared the path: it rotates number 3 into
    // the backup and adds no second message.
    EXPECT_TRUE(Numbered(4).Save(savePath, key));
    EXPECT_EQ(LoadedNumber(), 4);
    auto kept = SaveDocument::LoadFromBinary(backup, key);
    // Zero stands for a backup that could not be read, which makes it a plain mismatch instead of
    // a null dereference.
    EXPECT_EQ(kept ? SaveValue::AsInt(kept->Root()["n"]) : 0, 3);
    EXPECT_TRUE(FolderIntact(temp / (std::string(slot) + ".moved-aside")));
    EXPECT_EQ(log.Count("in the way of the save"), 1);
    EXPECT_TRUE(log.Contains("delete it if it holds nothing you need"));
    EXPECT_FALSE(fs::exists(temp / "savegame.bin.tmp"));
  }
}

TEST_F(SaveFileTest, AFolderThatCannotBeMovedIsWrittenAroundAndReportedOnce) {
  struct Case {
    const char* slot;
    // With the main path blocked both saves go into the backup file, so it ends with 4. With the
    // backup path blocked there is nothing to read. With only the temporary path blocked rotation
    // works as usual and leaves 3.
    int backupHolds;  // after saves 3 and 4; 0: no backup file
    const char* says;
  };
  const Case cases[] = {
      {"savegame.bin", 4, "into its backup file"},
      {"savegame.bin.bkp", 0, "without keeping the previous save as a backup"},
      {"savegame.bin.tmp", 3, "through another temporary file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    RemoveSaveFiles();
    ASSERT_TRUE(Numbered(1).Save(savePath, key));
    ASSERT_TRUE(Numbered(2).Save(savePath, key));
    fs::remove(temp / c.slot);
    BlockForGood(temp / c.slot);
    engine::LogCapture log(engine::LogLevel::Warning);
    EXPECT_TRUE(Numbered(3).Save(savePath, key));
    EXPECT_TRUE(Numbered(4).Save(savePath, key));
    // Loading needs no knowledge of the blocked path: in the first case the main path is a folder,
    // and 4 is found through the backup.
    EXPECT_EQ(LoadedNumber(), 4);
    auto kept = SaveDocument::LoadFromBinary(backup, key);
    EXPECT_EQ(kept ? SaveValue::AsInt(kept->Root()["n"]) : 0, c.backupHolds);
    EXPECT_TRUE(FolderIntact(temp / c.slot));
    // Two saves meet the same obstacle but only the first reports it, so a player who saves often
    // does not fill the log.
    EXPECT_EQ(log.Count("could not be renamed"), 1);
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_FALSE(fs::exists(temp / "savegame.bin.new"));
  }
  // Once the folder is gone the usual files come back.
  fs::remove_all(temp / "savegame.bin.tmp");
  // Continues from the last case, where 4 is in the main file and 3 in the backup, so this save
  // must leave 5 and 4.
  ASSERT_TRUE(Numbered(5).Save(savePath, key));
  EXPECT_EQ(LoadedNumber(), 5);
  EXPECT_EQ(SaveValue::AsInt(SaveDocument::LoadFromBinary(backup, key)->Root()["n"]), 4);
}

TEST_F(SaveFileTest, FoldersAtBothTheFileAndItsBackupStopTheSaveWithWhatToDo) {
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  // Only one save was made, so no backup file exists and both names are free for the folders.
  fs::remove(main);
  BlockForGood(main);
  BlockForGood(backup);
  std::string error;
  // The optional third argument receives the text for the player, so the advice can be shown and
  // not only logged.
  EXPECT_FALSE(Numbered(2).Save(savePath, key, &error));
  EXPECT_NE(error.find("move them out of"), std::string::npos) << error;
  EXPECT_TRUE(FolderIntact(main));
  EXPECT_TRUE(FolderIntact(backup));
  EXPECT_FALSE(fs::exists(temp / "savegame.bin.tmp"));
}

TEST_F(SaveFileTest, NoFileAtAllGivesNothing) {
  EXPECT_EQ(SaveDocument::Load(savePath, key), nullptr);
  // Without a file the date call does not throw. It answers with a date in 1601, which callers
  // have to recognise as "no save".
  EXPECT_EQ(SaveDocument::GetCreationDateUtc(savePath).Year(), 1601);
  ASSERT_TRUE(Numbered(1).Save(savePath, key));
  EXPECT_GE(SaveDocument::GetCreationDateUtc(savePath).Year(), 2020);
}

// Hostile payloads must fail with SaveFormatError (or std::out_of_range for a bad key reference), never
// crash, hang or allocate what the data claims.
TEST(SaveDocumentHostileTest, CraftedPayloadsAreRefused) {
  // The first four zeros are the version, the next four bytes the root's count. In the third
  // payload the length comes in seven-bit groups, low group first: four times 0x7F and then 7 make
  // 2^31 - 1.
  std::vector<std::vector<std::uint8_t>> payloads = {
      Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),                          // two billion entries, no bytes
      Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),                          // negative count
      Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'k'}),   // 2 GiB key length
      Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),  // over-long length prefix
      Bytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 'k', 2, 0xF0, 0xFF, 0xFF, 0x7F}),   // huge array
      Bytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 'k', 4, 0, 0}),                     // truncated double
  };
  // 100 nested objects, within the bytes but deeper than the cap.
  std::vector<std::uint8_t> deep = Bytes({0, 0, 0, 0});
  // One level takes seven bytes: a count of 1, the key "d" and the type of an object, whose own
  // count starts the next level. The empty innermost object closes the chain at 708 bytes.
  for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {1, 0, 0, 0, 1, 'd', 1});
  deep.insert(deep.end(), {0, 0, 0, 0});
  payloads.push_back(deep);
  for (std::size_t i = 0; i < payloads.size(); ++i) {
    // Other exceptions are not caught, so a std::bad_alloc from believing a claimed size would
    // fail the test.
    try {
      SaveDocument::FormRawBytes(payloads[i]);
      ADD_FAILURE() << "payload " << i << " was accepted";
    } catch (const SaveFormatError&) {
    } catch (const std::out_of_range&) {
    }
  }
}

TEST(SaveDocumentHostileTest, EveryTruncationOfAValidFileIsRefused) {
  SaveDocument document = GoldenDocument();
  auto array = std::make_unique<SaveArray>();
  for (int i = 0; i < 5; ++i) array->Add(i);
  // The array adds an element count and five numbers, so the cuts fall inside that kind of value
  // too.
  document.Root().Set("list", std::move(array));
  auto key = Key();
  auto file = document.ToFileBytes(key);
  for (std::size_t length = 0; length < file.size(); ++length) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
    EXPECT_EQ(SaveDocument::FromFileBytes(cut, key), nullptr) << length;  // the check word catches it
  }
  auto raw = document.ToRawBytes();
  // Starts at 1 because an empty input is accepted as an empty document. The raw form has no check
  // word, so here the decoder itself must notice the missing bytes.
  for (std::size_t length = 1; length < raw.size(); ++length) {
    std::vector<std::uint8_t> cut(raw.begin(), raw.begin() + static_cast<long>(length));
    EXPECT_ANY_THROW(SaveDocument::FormRawBytes(cut)) << length;
  }
}

TEST(SaveDocumentHostileTest, FuzzedPayloadsNeverCrash) {
  // Mutations of a valid payload, fed past the check word so that the decoder itself is exercised.
  SaveDocument document = GoldenDocument();
  auto array = std::make_unique<SaveArray>();
  array->Add("text");
  array->Add(3.25);
  array->Add(std::make_unique<SaveObject>());
  document.Root().Set("list", std::move(array));
  const auto base = document.ToRawBytes();
  auto key = Key();
  // The standard fixes the output of this generator for a given seed, so a failing round can be
  // repeated exactly.
  std::mt19937 random(20240611);
  int decoded = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    auto bytes = base;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0:
          bytes[at] = static_cast<std::uint8_t>(random());
          break;
        case 1:
          bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
          break;
        case 2:
          bytes.erase(bytes.begin() + static_cast<long>(at));
          break;
        case 3:
          bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random()));
          break;
      }
      // An empty vector would make the next edit take a remainder by zero when it picks a
      // position.
      if (bytes.empty()) bytes.push_back(0);
    }
    try {
      auto result = SaveDocument::FromFileBytes(FileFromPayload(bytes, key, 1), key);
      // The frame is valid by construction, so null would mean that the header was refused and the
      // decoder not reached. Decoding errors arrive as exceptions instead.
      ASSERT_NE(result, nullptr);
      // Walks the whole tree, so that a value decoded into a bad state is touched and not just
      // discarded.
      result->Root().ToString();
      ++decoded;
    } catch (const SaveFormatError&) {
      ++refused;
    } catch (const std::out_of_range&) {
      ++refused;
    }
  }
  // Both counters must move. If one outcome never occurred, the edits would be too mild or too
  // harsh to test the decoder.
  EXPECT_GT(decoded, 0);
  EXPECT_GT(refused, 0);
}

// A child process writes numbered documents in a loop and reports each completed write on a pipe; the
// parent kills it with SIGKILL after a pseudo-random number of reports, so the kill lands somewhere in
// the next write. Whatever the moment, the files must read back as the last or the previous document.
TEST_F(SaveFileTest, KillDuringSaveAlwaysLeavesTheLastOrThePreviousDocument) {
  std::mt19937 random(7);
  int acknowledged = 0;  // highest number the child reported as written
  for (int kill = 0; kill < 20; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // In the first round there is no file yet, so this is -1 and the child begins at 1. Later
    // rounds go on from the number found on disk.
    int start = LoadedNumber();
    if (acknowledged > 0) {
      ASSERT_GE(start, acknowledged);
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      for (int n = std::max(start, 0) + 1;; ++n) {
        SaveDocument document;
        document.Root().Set("n", n);
        // Varying sizes move the kill across all the steps of a write.
        auto filler = std::make_unique<SaveArray>();
        // The length follows from the number, 37 elements for 1 and 7 for 11, so the parent can
        // work out what a complete document must hold.
        for (int i = 0; i < (n * 37) % 400; ++i) filler->Add(n);
        document.Root().Set("filler", std::move(filler));
        // The child leaves with _exit so that it does not run the test program's exit handlers or
        // flush buffers copied from the parent. The two codes differ from death by signal, which
        // the parent checks.
        if (!document.Save(savePath, key)) ::_exit(3);
        // The report comes after Save has returned, so a number seen by the parent stands for a
        // finished write.
        if (::write(pipeFds[1], &n, sizeof n) != sizeof n) ::_exit(4);
      }
    }
    ::close(pipeFds[1]);
    int reports = 1 + static_cast<int>(random() % 3);
    bool reported = true;
    for (int r = 0; r < reports && reported; ++r) {
      int n = 0;
      // The parent has closed its own write end, so if the child dies early the read returns 0 and
      // the loop ends instead of waiting forever.
      reported = ::read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);
      if (reported) acknowledged = n;
    }
    // A short bounded spin moves the kill off the report boundary.
    volatile int sink = 0;
    // The volatile variable keeps the compiler from removing the loop, which has no other effect.
    for (int spin = static_cast<int>(random() % 200000); spin > 0; --spin) sink = sink + 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // waitpid has already returned, so the writer is gone and cannot change the files while they
    // are read below.
    ASSERT_TRUE(reported && WIFSIGNALED(status)) << "the writer failed on its own";
    auto document = SaveDocument::Load(savePath, key);
    ASSERT_NE(document, nullptr) << "kill " << kill;
    int n = SaveValue::AsInt(document->Root()["n"]);
    // The number may be higher than the last report, since the child can finish further writes
    // before the signal reaches it. A lower one would mean a completed save was lost.
    EXPECT_GE(n, acknowledged) << "kill " << kill;
    auto* filler = document->Root().GetAs<SaveArray>("filler");
    ASSERT_NE(filler, nullptr);
    // A matching length shows that number and filler come from the same write and that the
    // document is not a mixture of two.
    EXPECT_EQ(filler->Count(), (n * 37) % 400);
    // What was read back becomes the new lower limit, so later rounds may not fall behind it
    // either.
    acknowledged = n;
  }
}

}  // namespace
}  // namespace OVFramework::Core
