#pragma once
// Settings of the cross-promotion service, read through the remote configuration under "CrossPromotion"
// with the Configs/CrosspromotionData asset's record as default.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "game/services/ModuleData.h"

namespace OVFramework::Services::Promotion {

struct CrosspromotionConfig {
  std::string severUrl;  // not used
  std::string configName = "cp";
  std::string auth;  // "user:password" for HTTP Basic; a deployment setting, nothing sends it
  std::string fileName = "BtcDfYTeRNwpM";
  std::string fileExt = ".txt";
  float idleTime = 5;  // not used
  int maxConnection = 5;

  template <class V>
  void Fields(V& v) {
    v("severUrl", severUrl);
    v("configName", configName);
    v("auth", auth);
    v("fileName", fileName);
    v("fileExt", fileExt);
    v("idleTime", idleTime);
    v("maxConnection", maxConnection);
  }

  const std::string& ServerUrl() const { return severUrl; }
  const std::string& ConfigName() const { return configName; }
  // "Basic " + Base64 of the pair; empty without one.
  std::string Authorization() const;
  float IdleTime() const { return idleTime; }
  int MaxConnection() const { return maxConnection; }
  const std::string& FileName() const { return fileName; }
  const std::string& FileExt() const { return fileExt; }
  std::string FileFullName() const { return fileName + fileExt; }
  std::string PersistentFileName() const { return FileFullName(); }
  std::filesystem::path PersistentFilePath() const;
  std::filesystem::path StreamingAssetsPath() const;
};

class CrosspromotionData : public ModuleData {
 public:
  static constexpr std::string_view TypeName = "CrosspromotionData";
  static constexpr std::string_view RemoteKey = "CrossPromotion";

  CrosspromotionConfig config;

  template <class V>
  void Fields(V& v) {
    v("config", config);
  }
  std::string Key() const override { return std::string(RemoteKey); }
  std::any configObject() const override { return config; }

  // The asset's record (the record's defaults without the asset).
  static const CrosspromotionConfig& AssetConfig();
  // The remote record with the asset's as default.
  static CrosspromotionConfig Config();

 private:
  static inline engine::Ref<CrosspromotionData> cache;
};

}  // namespace OVFramework::Services::Promotion
