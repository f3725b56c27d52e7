/*
 * Holds the replaceable device and application hooks in one shared State, which the getters and
 * setters reach through S(). An empty callback or a null client selects the built-in behaviour, so
 * nothing has to be set before use.
 */
#include "game/services/ServicePlatform.h"

#include <random>

#include "engine/platform/Device.h"
#include "engine/platform/HttpClient.h"

namespace OVFramework::Services {

namespace {

struct State {
  std::function<bool()> reachable;
  bool editor = false;
  int sdkLevel = 33;
  std::string os = "Android OS 13 / API-33 (desktop stand-in)";
  std::function<std::string(std::string_view)> localize;
  std::function<int(int, int)> random;
  engine::HttpClient* http = nullptr;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& S() {
  static State state;
  return state;
}

}  // namespace

bool ServicePlatform::InternetReachable() { return S().reachable ? S().reachable() : true; }
void ServicePlatform::SetReachability(std::function<bool()> reachable) {
  S().reachable = std::move(reachable);
}
bool ServicePlatform::IsEditor() { return S().editor; }
void ServicePlatform::SetEditor(bool editor) { S().editor = editor; }
int ServicePlatform::SdkLevel() { return S().sdkLevel; }
void ServicePlatform::SetSdkLevel(int level) { S().sdkLevel = level; }
std::string ServicePlatform::OperatingSystem() { return S().os; }
void ServicePlatform::SetOperatingSystem(std::string text) { S().os = std::move(text); }
std::string ServicePlatform::ProductName() { return "Vardosk"; }
std::string ServicePlatform::AppId() { return engine::Device::AppId(); }

std::string ServicePlatform::Localize(std::string_view key) {
  return S().localize ? S().localize(key) : std::string(key);
}
void ServicePlatform::SetLocalizer(std::function<std::string(std::string_view)> localize) {
  S().localize = std::move(localize);
}

int ServicePlatform::RandomRange(int min, int max) {
  // An empty or reversed range gives min and never reaches the hook or the distribution, which
  // needs its lower bound not above the upper.
  if (max <= min) return min;
  if (S().random) return S().random(min, max);
  static std::mt19937 generator{std::random_device{}()};
  // The distribution includes both ends, hence max - 1: (0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(generator);
}
void ServicePlatform::SetRandom(std::function<int(int, int)> range) { S().random = std::move(range); }

engine::HttpClient& ServicePlatform::Http() { return S().http ? *S().http : engine::HttpClient::Default(); }
// The client is borrowed, so it must outlive its use here; null brings back the default.
void ServicePlatform::SetHttp(engine::HttpClient* client) { S().http = client; }

void ServicePlatform::Reset() { S() = State{}; }

}  // namespace OVFramework::Services
