#include "game/core/ServiceWiring.h"

#include <memory>
#include <string>

#include "engine/l10n/Localization.h"
#include "game/core/App.h"
#include "game/model/PlayFabManager.h"
#include "game/services/Promotion/Crosspromotion.h"
#include "game/services/Promotion/ITitleDataSource.h"
#include "game/services/Rater/AppRater.h"
#include "game/services/ServicePlatform.h"

namespace OVFramework::Framework {
namespace {

// Cross-promotion reads its manifest through the backend client of the run.
class PlayFabTitleData : public Services::Promotion::ITitleDataSource {
 public:
  bool Authenticated() const override {
    auto* playfab = App::PlayFab();
    return playfab && playfab->Authenticated();
  }
  void ClientGetTitleData(const std::vector<std::string>& keys, Callback callback) override {
    auto* playfab = App::PlayFab();
    if (!playfab) {
      callback(false, "NotLoggedIn", {});
      return;
    }
    playfab->ClientGetTitleData(keys, [callback](bool ok, const std::string& error, const auto& result) {
      callback(ok, error, result ? *result : std::map<std::string, std::string>{});
    });
  }
};

}  // namespace

void WireServices(App&) {
  Services::ServicePlatform::SetLocalizer([](std::string_view key) {
    const engine::Localization* texts = App::Texts();
    return texts ? texts->Get(key) : std::string(key);
  });
  Rater::AppRater::SetFeedbackOpener([] { App::OpenFeedBack(); });
  Services::Promotion::Crosspromotion::SetTitleDataSource(std::make_shared<PlayFabTitleData>());
}

void UnwireServices() {
  Services::ServicePlatform::SetLocalizer({});
  Rater::AppRater::SetFeedbackOpener({});
  Services::Promotion::Crosspromotion::SetTitleDataSource({});
}

}  // namespace OVFramework::Framework
