#pragma once
// The backend's title data as cross-promotion reads it (the backend client answers on the main thread).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OVFramework::Services::Promotion {

class ITitleDataSource {
 public:
  using Callback =
      std::function<void(bool ok, const std::string& error, const std::map<std::string, std::string>& data)>;
  virtual ~ITitleDataSource() = default;
  virtual bool Authenticated() const = 0;
  virtual void ClientGetTitleData(const std::vector<std::string>& keys, Callback callback) = 0;
};

}  // namespace OVFramework::Services::Promotion
