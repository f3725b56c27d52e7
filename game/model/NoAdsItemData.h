#pragma once
#include "game/model/ItemData.h"

namespace OVFramework::Framework::Data {

// A plain marker: while owned the profile is ads-free.
class NoAdsItemData : public ItemData {};

}  // namespace OVFramework::Framework::Data
