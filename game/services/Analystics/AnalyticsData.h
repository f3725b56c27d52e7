#pragma once
// The analytics settings asset: which loggers the hub creates, by full type name, and keys that no
// logger of this program reads.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/services/ModuleData.h"

namespace OVFramework::Services::Analystics {

class AnalyticsData : public ModuleData {
 public:
  static constexpr std::string_view TypeName = "AnalyticsData";

  struct AnalysticsLogger {
    std::string Logger;
    bool Enable = true;
    template <class V>
    void Fields(V& v) {
      v("Logger", Logger);
      v("Enable", Enable);
    }
  };

  std::string AndroidKey;
  std::string iOSKey;
  std::vector<AnalysticsLogger> AvailableAnalysticsLoggers;
  int iOSLogLevel = 3;

  template <class V>
  void Fields(V& v) {
    v("AndroidKey", AndroidKey);
    v("iOSKey", iOSKey);
    v("AvailableAnalysticsLoggers", AvailableAnalysticsLoggers);
    v("iOSLogLevel", iOSLogLevel);
  }

  std::string Key() const override { return AndroidKey; }
  static AnalyticsData* Data();

 private:
  static inline engine::Ref<AnalyticsData> cache;
};

}  // namespace OVFramework::Services::Analystics
