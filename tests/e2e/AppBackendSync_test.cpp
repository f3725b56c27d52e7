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

// A reinstall whose first run cannot log in plays a new game offline; the next run, online, must still
// pull the progress kept online instead of committing the offline profile over it.
TEST(AppBackendSync, AReinstallWhoseFirstRunIsOfflineStillPullsLater) {
  fakebackend::FakeBackend server;
  ASSERT_TRUE(server.Start());
  std::string playerId;
  {
    Installation install;
    for (int run = 0; run < 2; ++run) {  // a new game, then a run that commits its 2,024 coins
      Client client(server);
      GameRun game(install, client.backend);
      ASSERT_GT(game.Start(), 0);
      if (run == 0) {
        ASSERT_TRUE(game.FramesUntil([&] { return !App::User()->Profile()->Id().empty(); }));
        playerId = App::User()->Profile()->Id();
        App::User()->SetSoftCurrency(2024);
        game.world->RunFrames(3);
      } else {
        ASSERT_TRUE(game.FramesUntil([&] { return !server.UserData(playerId).empty(); }));
      }
    }
  }
  Installation reinstall;
  {
    PlayFabSettings settings;
    settings.TitleId = server.TitleId();
    settings.BaseUrl = "http://127.0.0.1:1";  // nothing listens there: the login fails
    PlayFabManager manager(settings);
    bool answered = false;
    auto subscription = manager.OnAuthenticated.Subscribe([&](bool) { answered = true; });
    GameRun offline(reinstall, std::make_shared<PlayFabAppBackend>(manager));
    ASSERT_GT(offline.Start(), 0);
    ASSERT_TRUE(offline.FramesUntil([&] { return answered; }));
    ASSERT_FALSE(manager.Authenticated());
    App::User()->SetSoftCurrency(600);
    offline.world->RunFrames(3);
    ASSERT_TRUE(std::filesystem::exists(reinstall.Data() / "savegame.bin"));
  }
  const int commitsBefore = server.Requests(fakebackend::FakeBackend::Call::UpdateUserData);
  Client client(server);
  GameRun online(reinstall, client.backend);
  ASSERT_GT(online.Start(), 0);
  ASSERT_TRUE(online.FramesUntil([&] { return App::User()->SoftCurrency() == 2024; }))
      << "the backend copy comes back";
  EXPECT_EQ(server.Requests(fakebackend::FakeBackend::Call::UpdateUserData), commitsBefore)
      << "the offline profile was not committed over it";
  online.world->RunFrames(3);
  // Checked once: the run after this one is an ordinary run again.
  EXPECT_FALSE(engine::KeyValueStore::Default().HasKey(App::PullPendingKey));
}

}  // namespace
}  // namespace e2e
