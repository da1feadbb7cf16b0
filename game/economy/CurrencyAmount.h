#pragma once
// The stored form of one framework currency (bricks and the like): its amount and the id of the
// currency it belongs to. Kept under "Currency-" + id as the JSON utility writes it, compact:
// {"Amount":250,"Id":"bricks"}.
#include <cstdint>
#include <string>

#include "engine/core/TypeMacros.h"

namespace Quillon::Currency {

struct CurrencyAmount {
  int32_t Amount = 0;
  std::string Id;

  CurrencyAmount() = default;
  CurrencyAmount(std::string id, int32_t amount) : Amount(amount), Id(std::move(id)) {}
  CurrencyAmount(const CurrencyAmount& other) = default;
  CurrencyAmount& operator=(const CurrencyAmount& other) = default;

  ATELIER_RECORD(CurrencyAmount)
};

}  // namespace Quillon::Currency
