#pragma once
// The two video offers: a popup giving a gift for a rewarded video (its icons fly to the bar), and a
// button lending an unowned weapon for the next level after a video. Each asks for one video at a
// time and counts its outcome once.
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/model/VideoBonus.h"
#include "game/ui/menu/UIPopupWindow.h"

namespace OVFramework::Framework::Store::Offer {

class UIVideoBonusPopup : public Framework::UI::UIPopupWindow {
 public:
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _txtCount;
  engine::Ref<engine::Transform> _animatedTo;

  void Show(const std::optional<VideoGift>& gift, Callback closeCallback);
  using UIPopupWindow::Show;
  void OnWatchVideo();
  void OnClose();
  bool VideoPending() const { return videoPending; }
  int Flying() const;

  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    UIPopupWindow::Fields(v);
    v("_imgIcon", _imgIcon);
    v("_txtCount", _txtCount);
    v("_animatedTo", _animatedTo);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    UIPopupWindow::RegisterMessages(m);
    m.Add("OnWatchVideo", &UIVideoBonusPopup::OnWatchVideo);
    m.Add("OnClose", &UIVideoBonusPopup::OnClose);
  }

 private:
  void Redraw();
  void OnVideo(bool completed);
  engine::Routine Fly(VideoGift gift);
  std::optional<VideoGift> _videoGift;
  bool videoPending = false;
  std::vector<engine::Ref<engine::GameObject>> clones;
  std::shared_ptr<int> life = std::make_shared<int>(0);
};

class UIWeaponTryButton : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _obj;
  engine::Ref<engine::GameObject> _videoGroup;
  engine::Ref<engine::GameObject> _rewardedGroup;
  engine::Ref<engine::Image> _weaponIcon;
  engine::Ref<engine::Text> _weaponTitle;

  void OnButtonClicked();
  bool Rewarded() const { return _rewarded; }

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_obj", _obj);
    v("_videoGroup", _videoGroup);
    v("_rewardedGroup", _rewardedGroup);
    v("_weaponIcon", _weaponIcon);
    v("_weaponTitle", _weaponTitle);
  }
  template <class T>
  static void RegisterMessages(engine::MessageMap<T>& m) {
    m.Add("OnButtonClicked", &UIWeaponTryButton::OnButtonClicked);
  }

 private:
  void OnVideo(bool completed);
  bool _rewarded = false;
  bool videoPending = false;
  std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace OVFramework::Framework::Store::Offer
