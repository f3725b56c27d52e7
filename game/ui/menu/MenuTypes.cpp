/*
 * Registers the menu's component types with the engine, each under a string name.
 * RegisterMenuTypes is the entry point: it registers the windows, popups, cells and pins itself,
 * then calls two file-local helpers for the rest. The names are plain literals and not derived
 * from the C++ types, so renaming a class leaves its registered name as it was. The headers are
 * included because the registration template is instantiated with the component classes
 * themselves.
 */
#include "engine/scene/TypeRegistration.h"
#include "game/ui/UiGameTypes.h"
#include "game/ui/menu/UIAnimatedNumericalText.h"
#include "game/ui/menu/UIBuyItemThanks.h"
#include "game/ui/menu/UIBuyPanel.h"
#include "game/ui/menu/UIControl.h"
#include "game/ui/menu/UICrosspromotion.h"
#include "game/ui/menu/UICrosspromotionButton.h"
#include "game/ui/menu/UICrosspromotionIcon.h"
#include "game/ui/menu/UICrosspromotionRectBanner.h"
#include "game/ui/menu/UIDailyBonus.h"
#include "game/ui/menu/UIFreeCoin.h"
#include "game/ui/menu/UIHomeWindow.h"
#include "game/ui/menu/UIInfoPopup.h"
#include "game/ui/menu/UILoadingPopup.h"
#include "game/ui/menu/UILocalize.h"
#include "game/ui/menu/UIMapScrollView.h"
#include "game/ui/menu/UIModelPreview.h"
#include "game/ui/menu/UIMoreGame.h"
#include "game/ui/menu/UINotEnoughCurrency.h"
#include "game/ui/menu/UIOfferPopups.h"
#include "game/ui/menu/UIPackStoreWindow.h"
#include "game/ui/menu/UIPopupManager.h"
#include "game/ui/menu/UIPopupWindow.h"
#include "game/ui/menu/UIRatePopup.h"
#include "game/ui/menu/UIScreen.h"
#include "game/ui/menu/UIShopWindow.h"
#include "game/ui/menu/UISoundExt.h"
#include "game/ui/menu/UISplashAdPopupWindow.h"
#include "game/ui/menu/UIStoreItemPack.h"
#include "game/ui/menu/UITalentsWindow.h"
#include "game/ui/menu/UITeamWindow.h"
#include "game/ui/menu/UITopBar.h"
#include "game/ui/menu/UIWeaponScrollView.h"
#include "game/ui/menu/UIWindow.h"
#include "game/ui/menu/UIWindowManager.h"
// Statistics, profile and the small widgets.
#include "game/ui/menu/FPSCounter.h"
#include "game/ui/menu/Gradient.h"
#include "game/ui/menu/UICurrencyItemDataText.h"
#include "game/ui/menu/UIFlashingEffect.h"
#include "game/ui/menu/UIHomeCompainPin.h"
#include "game/ui/menu/UIItemToggle.h"
#include "game/ui/menu/UIPlayerInfoWindow.h"
#include "game/ui/menu/UIStatisticWindow.h"

namespace GameUi {

using namespace OVFramework::Framework::UI;

namespace {
// The maker's other apps, the rating popup and the 3D previews.
void RegisterPromotionTypes() {
  engine::RegisterType<UICrosspromotionIcon>("UICrosspromotionIcon");
  engine::RegisterType<UICrosspromotionRectBanner>("UICrosspromotionRectBanner");
  engine::RegisterType<UISplashAdPopupWindow>("UISplashAdPopupWindow");
  engine::RegisterType<UICrosspromotion>("UICrosspromotion");
  engine::RegisterType<UICrosspromotionButton>("UICrosspromotionButton");
  engine::RegisterType<UIMoreGame>("UIMoreGame");
  // The registered name leaves out the namespace, here and for the other qualified types, so two
  // classes with the same short name would ask for the same string.
  engine::RegisterType<OVFramework::Framework::Rater::UIRatePopup>("UIRatePopup");
  engine::RegisterType<UIModelPreview>("UIModelPreview");
  engine::RegisterType<UILoadingPopup>("UILoadingPopup");
}

// Runs only through RegisterMenuTypes. The alias is local to this function and shortens the two
// data classes that live in the Statistic namespace; the other statistics types are found without
// it.
void RegisterStatisticsProfileAndWidgets() {
  namespace Statistic = OVFramework::Framework::Statistic;
  engine::RegisterType<UIStatisticWindow>("UIStatisticWindow");
  engine::RegisterType<UIStatisticItem>("UIStatisticItem");
  // The string repeats the class name letter for letter, including its spelling. Changing one of
  // the two does not change the other.
  engine::RegisterType<UIStatisicRankItem>("UIStatisicRankItem");
  engine::RegisterType<Statistic::UIStatisticItemDataRank>("UIStatisticItemDataRank");
  engine::RegisterType<Statistic::UIStatisticItemDataValue>("UIStatisticItemDataValue");
  engine::RegisterType<UIPlayerInfoWindow>("UIPlayerInfoWindow");
  engine::RegisterType<UISelectedAvatarPopup>("UISelectedAvatarPopup");
  engine::RegisterType<UIAvatarItem>("UIAvatarItem");
  engine::RegisterType<UIPlayerInfoWeapons>("UIPlayerInfoWeapons");
  engine::RegisterType<UIPlayInfo>("UIPlayInfo");
  engine::RegisterType<UIHomeCompainPin>("UIHomeCompainPin");
  engine::RegisterType<UICurrencyItemDataText>("UICurrencyItemDataText");
  engine::RegisterType<UIItemToggle>("UIItemToggle");
  engine::RegisterType<UIFlashingEffect>("UIFlashingEffect");
  // No included header is named after this class; it arrives through one of the others, so
  // removing an include that looks unrelated can break this line.
  engine::RegisterType<UIFlashingImage>("UIFlashingImage");
  // Its Fields method offers only the update interval; the frame count and last time are private
  // running state that Start and Update maintain.
  engine::RegisterType<FPSCounter>("FPSCounter");
  // Written with its full namespace because the using directive above does not reach Talvor, and
  // because the engine has a Gradient of its own, which this component holds as a field.
  engine::RegisterType<Talvor::UI::Menus::Gradient>("Gradient");
}

}  // namespace

// A new menu component needs a line here or in one of the two helpers, plus the include that
// defines it.
void RegisterMenuTypes() {
  engine::RegisterType<UIWindow>("UIWindow");
  engine::RegisterType<UIPopupWindow>("UIPopupWindow");
  engine::RegisterType<UIWindowManager>("UIWindowManager");
  engine::RegisterType<UIPopupManager>("UIPopupManager");
  engine::RegisterType<UIInfoPopup>("UIInfoPopup");
  engine::RegisterType<UISoundExt>("UISoundExt");
  engine::RegisterType<UIScreen>("UIScreen");
  // UIBuyPanel reaches this one through UIControl::Instance() and asks it for the thanks and
  // not-enough popups when the panel has none of its own.
  engine::RegisterType<UIControl>("UIControl");
  // Only the format string is a field. The counting state starts from its defaults, and the label
  // is looked up on the same object.
  engine::RegisterType<UIAnimatedNumericalText>("UIAnimatedNumericalText");
  engine::RegisterType<UILocalize>("UILocalize");
  engine::RegisterType<UIHomeWindow>("UIHomeWindow");
  engine::RegisterType<UITopBar>("UITopBar");
  engine::RegisterType<UIShopWindow>("UIShopWindow");
  engine::RegisterType<UIPackStoreWindow>("UIPackStoreWindow");
  engine::RegisterType<UIPackageButton>("UIPackageButton");
  // Besides its fields, this class has a message named BuySoftCurrency, which is bound to the
  // overload without a callback.
  engine::RegisterType<OVFramework::Framework::Store::UI::UIBuyPanel>("UIBuyPanel");
  engine::RegisterType<OVFramework::Framework::Store::UI::UIStoreItemPack>("UIStoreItemPack");
  // Derives from UIBuyThanks, the type UIBuyPanel asks for, and passes on that base's fields and
  // messages before adding its own.
  engine::RegisterType<UIBuyItemThanks>("UIBuyItemThanks");
  // Declared in UIBuyItemThanks.h beside the popup. The popup looks for this component on each row
  // it instantiates and fills the row through it.
  engine::RegisterType<UIPackItem>("UIPackItem");
  engine::RegisterType<UINotEnoughCurrency>("UINotEnoughCurrency");
  engine::RegisterType<UIWeaponScrollView>("UIWeaponScrollView");
  engine::RegisterType<UIWeaponCell>("UIWeaponCell");
  engine::RegisterType<UIWeaponInfo>("UIWeaponInfo");
  // This name and the next keep the spelling of their classes, as the string and the type are
  // matched only by hand.
  engine::RegisterType<UIWeaponInfoCatagory>("UIWeaponInfoCatagory");
  engine::RegisterType<UIWeaponInfoCatagoryToggle>("UIWeaponInfoCatagoryToggle");
  engine::RegisterType<UIWeaponInfoModItem>("UIWeaponInfoModItem");
  engine::RegisterType<UIWeaponInfoSlider>("UIWeaponInfoSlider");
  engine::RegisterType<UIWeaponTurnTable>("UIWeaponTurnTable");
  // The talents types sit in a namespace of their own, which the using directive does not cover,
  // hence the full qualification on each line.
  engine::RegisterType<OVFramework::Framework::Talents::UITalentsWindow>("UITalentsWindow");
  engine::RegisterType<OVFramework::Framework::Talents::UITalentItem>("UITalentItem");
  engine::RegisterType<OVFramework::Framework::Talents::UITalentInfoPopup>("UITalentInfoPopup");
  engine::RegisterType<OVFramework::Framework::Talents::UITalentUpgradedPopup>("UITalentUpgradedPopup");
  engine::RegisterType<OVFramework::Framework::Talents::UITalentPin>("UITalentPin");
  engine::RegisterType<OVFramework::Framework::Talents::UITalentZone>("UITalentZone");
  engine::RegisterType<OVFramework::Framework::Talents::UITalentItemGamePlay>("UITalentItemGamePlay");
  engine::RegisterType<OVFramework::Framework::Store::Offer::UIVideoBonusPopup>("UIVideoBonusPopup");
  engine::RegisterType<OVFramework::Framework::Store::Offer::UIWeaponTryButton>("UIWeaponTryButton");
  engine::RegisterType<UITeamWindow>("UITeamWindow");
  engine::RegisterType<UITeamScrollCell>("UITeamScrollCell");
  engine::RegisterType<UITeamInfo>("UITeamInfo");
  engine::RegisterType<UITeamInfoSlider>("UITeamInfoSlider");
  engine::RegisterType<UIFreeCoin>("UIFreeCoin");
  engine::RegisterType<UIDailyBonus>("UIDailyBonus");
  engine::RegisterType<UIDailyBonusCard>("UIDailyBonusCard");
  engine::RegisterType<UIDailyPin>("UIDailyPin");
  engine::RegisterType<UIMapWindow>("UIMapWindow");
  engine::RegisterType<UIMapScrollView>("UIMapScrollView");
  engine::RegisterType<UIMapCell>("UIMapCell");
  engine::RegisterType<UIMapLevelList>("UIMapLevelList");
  engine::RegisterType<UIMapLevelCell>("UIMapLevelCell");
  engine::RegisterType<UIMapDragable>("UIMapDragable");
  // The helpers have internal linkage and no other caller, so without these two calls their types
  // would stay unregistered.
  RegisterPromotionTypes();
  RegisterStatisticsProfileAndWidgets();
}

}  // namespace GameUi
