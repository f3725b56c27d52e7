// The start-up sync with the real backend client over HTTP, against the fake backend on 127.0.0.1:
// a new install creates the account, a later run commits the save, and a reinstall on the same
// device pulls the progress back.
#include <gtest/gtest.h>

#include "game/core/PlayFabAppBackend.h"
#include "game/core/SaveObject.h"
#include "game/model/PlayFabManager.h"
#include "tests/e2e/E2eApp.h"
#include "tools/fakebackend/FakeBackend.h"

namespace e2e {
namespace {

using OVFramework::Framework::PlayFabAppBackend;
using OVFramework::Framework::PlayFabSDK::PlayFabManager;
using OVFramework::Framework::PlayFabSDK::PlayFabSettings;

struct Client {
  explicit Client(const fakebackend::FakeBackend& server) {
    PlayFabSettings settings;
    settings.TitleId = server.TitleId();
    settings.BaseUrl = server.BaseUrl();
    manager = std::make_unique<PlayFabManager>(settings);
    backend = std::make_shared<PlayFabAppBackend>(*manager);
  }
  std::unique_ptr<PlayFabManager> manager;
  std::shared_ptr<PlayFabAppBackend> backend;
};

TEST(AppBackendSync, CommitThenPullOnAReinstall) {
  fakebackend::FakeBackend server;
  ASSERT_TRUE(server.Start());
  std::string playerId;
  {
    Installation install;
    {
      Client client(server);
      GameRun run(install, client.backend);
      ASSERT_GT(run.Start(), 0);
      ASSERT_TRUE(run.FramesUntil(
          [&] { return server.Requests(fakebackend::FakeBackend::Call::GetPlayerProfile) > 0; }));
      ASSERT_EQ(server.Requests(fakebackend::FakeBackend::Call::GetUserData), 1) << "a new game pulls";
      EXPECT_EQ(server.Requests(fakebackend::FakeBackend::Call::UpdateUserData), 0) << "and never commits";
      playerId = App::User()->Profile()->Id();
      ASSERT_FALSE(playerId.empty());
      App::User()->SetSoftCurrency(2024);
      run.world->RunFrames(3);
      ASSERT_EQ(App::DataVersion(), 1);
    }
    {
      Client client(server);
      GameRun run(install, client.backend);
      ASSERT_GT(run.Start(), 0);
      ASSERT_TRUE(run.FramesUntil([&] { return !server.UserData(playerId).empty(); }));
      run.FramesUntil([&] { return engine::KeyValueStore::Default().GetInt("PlayFabDataVersion", 0) != 0; });
      EXPECT_EQ(static_cast<std::uint32_t>(App::DataVersion()), server.DataVersion(playerId));
      auto data = server.UserData(playerId);
      ASSERT_TRUE(data.count("App"));
      EXPECT_EQ(data["App"].Permission, "Public");
      auto root = OVFramework::Core::SaveObject::FromBase64String(data["App"].Value);
      ASSERT_NE(root, nullptr);
      EXPECT_TRUE(root->Has("Inventory"));
    }
  }
  // Same device (same machine id, so the same custom id), empty data folder: the progress comes back.
  Installation reinstall;
  Client client(server);
  GameRun run(reinstall, client.backend);
  ASSERT_GT(run.Start(), 0);
  ASSERT_TRUE(run.FramesUntil([&] { return App::User()->SoftCurrency() == 2024; }));
  EXPECT_EQ(App::User()->Profile()->Id(), playerId);
  EXPECT_TRUE(App::IsDirty() || std::filesystem::exists(reinstall.Data() / "savegame.bin"))
      << "the pulled progress is written locally";
  run.world->RunFrames(3);
  EXPECT_TRUE(std::filesystem::exists(reinstall.Data() / "savegame.bin"));
}

}  // namespace
}  // namespace e2e
