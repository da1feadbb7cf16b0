/*
 * Registers the panel's burst target and count duration as reflected fields.
 */
#include "game/economy/CurrencyPanel.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(CurrencyPanel) {
  b.Field("CoinTranslationTarget", &CurrencyPanel::CoinTranslationTarget).Field("animDuration", &CurrencyPanel::animDuration);
}
