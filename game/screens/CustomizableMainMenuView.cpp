/*
 * Runs the timing and motion of the generic main menu on top of MainMenuView. Init notes the
 * creation time and the shop button's resting place; Show fades the button groups and the
 * tap-to-play text in and puts the shop button back; Hide slides that button away before the base
 * view hides. _showTime, written by Show, is what OnPlayLevel measures its short lock on the play
 * button against. Init has to come before the first Show, which relies on both noted values.
 */
#include "game/screens/CustomizableMainMenuView.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/InventoryManager.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(CustomizableMainMenuView) {
  b.Field("_minSkipDuration", &CustomizableMainMenuView::_minSkipDuration)
      .Field("_showSideButtonsGroup", &CustomizableMainMenuView::_showSideButtonsGroup)
      .Field("_sideButtonsGroup", &CustomizableMainMenuView::_sideButtonsGroup)
      .Field("_sideButtonsGroupDelayBefore", &CustomizableMainMenuView::_sideButtonsGroupDelayBefore)
      .Field("_sideButtonsGroupApparitionDuration", &CustomizableMainMenuView::_sideButtonsGroupApparitionDuration)
      .Field("_storeComingSoon", &CustomizableMainMenuView::_storeComingSoon)
      .Field("_storeNotif", &CustomizableMainMenuView::_storeNotif)
      .Field("_storeComingSoonObject", &CustomizableMainMenuView::_storeComingSoonObject)
      .Field("_storeNotifObject", &CustomizableMainMenuView::_storeNotifObject)
      .Field("_shopButton", &CustomizableMainMenuView::_shopButton)
      .Field("_showIncrementalButtonsGroup", &CustomizableMainMenuView::_showIncrementalButtonsGroup)
      .Field("_incrementalButtonsGroup", &CustomizableMainMenuView::_incrementalButtonsGroup)
      .Field("_incrementalButtonsGroupDelayBefore", &CustomizableMainMenuView::_incrementalButtonsGroupDelayBefore)
      .Field("_incrementalButtonsGroupApparitionDuration",
             &CustomizableMainMenuView::_incrementalButtonsGroupApparitionDuration)
      .Field("_showGalleryButtonsGroup", &CustomizableMainMenuView::_showGalleryButtonsGroup)
      .Method("HandleStoreNotif", &CustomizableMainMenuView::HandleStoreNotif);
}

namespace {

void SetObjectActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void CustomizableMainMenuView::Init() {
  _createdAt = engine::Time::unscaledTime();
  // The place is noted once, so a later Init cannot take a position in the middle of a slide for
  // home.
  if (engine::Button* shop = _shopButton.get(); shop && !_shopButtonNoted)
    if (auto* rect = dynamic_cast<engine::RectTransform*>(shop->transform())) {
      _shopButtonHome = rect->anchoredPosition();
      _shopButtonNoted = true;
    }
  MainMenuView::Init();
}

void CustomizableMainMenuView::ShowGroup(engine::CanvasGroup* group, bool show, float delay, float duration) {
  if (!group) return;
  if (!show) {
    group->gameObject()->SetActive(false);
    return;
  }
  group->gameObject()->SetActive(true);
  // An earlier fade on the same group would compete with the new one. Show has set the alpha to 0
  // beforehand, so the fade runs the full way to 1.
  engine::Tween::Kill(group);
  engine::Tween::Fade(group, 1, duration).SetDelay(delay);
}

void CustomizableMainMenuView::Show(bool isInstant) {
  if (engine::CanvasGroup* side = _sideButtonsGroup.get()) side->SetAlpha(0);
  if (engine::CanvasGroup* incremental = _incrementalButtonsGroup.get()) incremental->SetAlpha(0);

  const float now = engine::Time::unscaledTime();
  // A non-instant show restarts the lock and the text fade. An instant one does so only within
  // kInstantShowWindow of Init; later it leaves _showTime alone, so play is not locked again.
  if (!isInstant || now - _createdAt < kInstantShowWindow) {
    _showTime = now;
    if (engine::GameObject* tap = m_TapToPlay.get())
      if (auto* text = tap->GetComponent<engine::Graphic>()) {
        engine::Tween::Kill(text);
        engine::Color c = text->color();
        c.a = 0;
        text->SetColor(c);
        // The delay equals the lock in OnPlayLevel, so the text starts to appear about when a tap
        // begins to count.
        engine::Tween::Fade(text, 1, kTapToPlayFadeSeconds).SetDelay(_minSkipDuration).SetUpdate(true);
      }
  }

  ShowGroup(_sideButtonsGroup.get(), _showSideButtonsGroup, _sideButtonsGroupDelayBefore,
            _sideButtonsGroupApparitionDuration);
  if (_showSideButtonsGroup) {
    SetObjectActive(_storeComingSoonObject.get(), _storeComingSoon);
    SetObjectActive(_storeNotifObject.get(), _storeNotif);
  }
  ShowGroup(_incrementalButtonsGroup.get(), _showIncrementalButtonsGroup, _incrementalButtonsGroupDelayBefore,
            _incrementalButtonsGroupApparitionDuration);

  // The shop button is home again after the slide of the last hide.
  if (engine::Button* shop = _shopButton.get(); shop && _shopButtonNoted)
    if (auto* rect = dynamic_cast<engine::RectTransform*>(shop->transform())) {
      engine::Tween::Kill(rect);
      rect->SetAnchoredPosition(_shopButtonHome);
    }

  MainMenuView::Show(isInstant);

  // Done after the base Show, so whatever that call switched on, the gallery layout has the last
  // word.
  if (_showGalleryButtonsGroup) {
    if (engine::Text* label = m_Level.get()) label->SetEnabled(false);
    SetObjectActive(m_TapToPlay.get(), false);
    SetObjectActive(m_PlayCollider.get(), false);
  } else {
    WriteMenuLabel();
  }
}

void CustomizableMainMenuView::WriteMenuLabel() { WriteLevelLabel(true); }

void CustomizableMainMenuView::HandleOnLevelReady() {
  if (!_showGalleryButtonsGroup) WriteMenuLabel();
}

void CustomizableMainMenuView::Hide(bool isInstant) {
  engine::Button* shop = _shopButton.get();
  auto* rect = shop ? dynamic_cast<engine::RectTransform*>(shop->transform()) : nullptr;
  // The slide needs a shop button with a RectTransform and a view on display; otherwise the base
  // hide runs directly.
  if (isInstant || !rect || !IsDisplayed()) {
    MainMenuView::Hide(isInstant);
    return;
  }
  engine::Tween::Kill(rect);
  // The base hide hangs on the end of the slide, so the view stays displayed until the button has
  // moved by kShopSlide.
  engine::Tween::AnchorPos(rect, rect->anchoredPosition() + engine::Vector2(kShopSlide, 0), kShopSlideSeconds)
      .OnComplete([this] { MainMenuView::Hide(false); });
}

void CustomizableMainMenuView::OnPlayLevel() {
  // With a _minSkipDuration of 0.5 and a show at 10.0, a tap at 10.4 is dropped and one at 10.6
  // starts the level.
  if (engine::Time::unscaledTime() - _showTime <= _minSkipDuration) return;
  MainMenuView::OnPlayLevel();
}

void CustomizableMainMenuView::HandleStoreNotif() {
  InventoryManager* inventory = InventoryManager::Instance();
  GameManager* game = GameManager::Instance();
  const ItemObject* cheapest = inventory ? inventory->GetCheapestItem() : nullptr;
  // Owning exactly the price is enough: 100 coins against a price of 100 lights the badge. No
  // item, inventory or manager turns it off. The flag is kept because Show applies it again.
  _storeNotif = cheapest && game && game->Currency() >= cheapest->price;
  SetObjectActive(_storeNotifObject.get(), _storeNotif);
}
