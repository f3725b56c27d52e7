#include "game/model/Region.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace {

std::string _id;
std::string _timeZone;
std::string _local;

// The Android layer answers these on a phone; every other platform has fixed values.
void AskDevice() {
  if constexpr (engine::Device::IsAndroid()) {
    engine::Log::Info("Region:{}", _id);
  } else {
    _id = "US";
    _timeZone = "UTC";
    _local = "en";
  }
}

}  // namespace

const std::string& Region::Id() {
  if (_id.empty()) AskDevice();
  return _id;
}

const std::string& Region::TimeZone() {
  if (_timeZone.empty()) AskDevice();
  return _timeZone;
}

const std::string& Region::Local() {
  if (_local.empty()) AskDevice();
  return _local;
}
