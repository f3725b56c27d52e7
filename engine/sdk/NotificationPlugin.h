#pragma once
// The Android notification plug-in as the framework's notification service uses it: explicit parameters
// per notification, a delay from now, and cancel-all.
#include <chrono>
#include <string>

namespace engine {

struct NotificationParams {
  int id = 0;
  std::chrono::milliseconds delay{0};
  std::string title;
  std::string message;
  std::string ticker;
  bool sound = true;
  bool vibrate = true;
  bool light = true;
  std::string smallIcon;             // the plug-in's own icon name
  std::uint32_t smallIconColor = 0;  // 0xRRGGBBAA
  std::string largeIcon;
  bool exact = true;
  std::string callbackData;
  bool multiline = true;
  std::string group;
  int importance = 3;
  std::string channel;
};

class INotificationPlugin {
 public:
  virtual ~INotificationPlugin() = default;
  virtual int NextUnusedId() = 0;
  virtual void Send(const NotificationParams& params) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace engine
