#pragma once
// What the services ask of the device and the application beyond the SDKs, each replaceable by tests
// and by the application object: network reachability, the development-editor switch, the Android level
// and system text, the product name, localised texts, a random source and the HTTP client. Main thread.
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class HttpClient;
}

namespace OVFramework::Services {

class ServicePlatform {
 public:
  // Internet reachable (any network). Default: reachable.
  static bool InternetReachable();
  static void SetReachability(std::function<bool()> reachable);

  // The desktop development-editor switch (rewarded videos succeed at once, nothing is scheduled on the
  // device). Off by default so the real paths run.
  static bool IsEditor();
  static void SetEditor(bool editor);

  // The stand-in device: Android level 33 and its system text unless set.
  static int SdkLevel();
  static void SetSdkLevel(int level);
  static std::string OperatingSystem();
  static void SetOperatingSystem(std::string text);
  static std::string ProductName();
  static std::string AppId();

  // The text of a localisation key; the key itself until the application sets a table.
  static std::string Localize(std::string_view key);
  static void SetLocalizer(std::function<std::string(std::string_view)> localize);

  // A whole number in [min, max). Default: a generator seeded from the device.
  static int RandomRange(int min, int max);
  static void SetRandom(std::function<int(int, int)> range);

  // Default: engine::HttpClient::Default().
  static engine::HttpClient& Http();
  static void SetHttp(engine::HttpClient* client);

  // Back to every default (tests).
  static void Reset();
};

}  // namespace OVFramework::Services
