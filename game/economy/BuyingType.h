#pragma once
// How a shop item is obtained; stored as an integer (or its name) in the item assets. The shop and
// the inventory act on these two kinds only.
#include "engine/core/TypeMacros.h"

enum class BuyingType : int {
  Currency = 0,  // bought with coins
  RV = 2,        // unlocked by watching a rewarded video
};
ATELIER_ENUM(BuyingType)
