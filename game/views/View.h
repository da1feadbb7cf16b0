#pragma once
// View<T>: a full-screen panel of the level flow (main menu, in-level view, success and failure
// screens), shown and hidden through a CanvasGroup (alpha, interactable, touch blocking). A full
// fade takes m_FadeInTime or m_FadeOutTime; a fade that starts part-way takes the remaining share,
// so fading speed is constant. Fades advance in Update with the scaled game time: a paused time
// scale freezes them. The UI manager drives the views; each view is also the singleton of T.
//
// View<T> is a template and registers no type of its own: each view's ATELIER_REFLECT starts with
// ReflectViewFields(b) (game/views/ViewReflection.h).
#include <algorithm>  // Required for: std::clamp

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/views/IView.h"
#include "game/framework/MonoSingleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace BaseTemplate::UI {

template <class T>
class View : public Behaviours::MonoSingleton<T>, public IView {
 public:
  // Hidden at once: transparent, not interactable, letting touches through. The group defaults to
  // the one on the view's own object.
  void Init() override {
    if (!m_CanvasGroup) m_CanvasGroup = this->template GetComponent<engine::CanvasGroup>();
    if (!m_CanvasGroup)
      engine::Log::Error("View " + this->gameObject()->name() +
                         ": no CanvasGroup (m_CanvasGroup is unset and the object has none); it cannot show");
    EndFade(false);
  }

  // The per-frame step of a timed fade (a view with its own Update calls this one too).
  void Update() override {
    if (m_IsFading) StepFade();
  }

  void Show(bool isInstant) override {
    if (m_IsFading || !m_IsDisplayed) Fade(true, isInstant);
  }
  void Hide(bool isInstant) override {
    if (m_IsFading || m_IsDisplayed) Fade(false, isInstant);
  }

  // A timed fade reached its end: true after a fade-in. Instant changes and fades cut short by
  // another Show or Hide do not call it.
  virtual void OnFadeComplete([[maybe_unused]] bool inOrOut) {}

  bool IsDisplayed() const { return m_IsDisplayed; }
  bool IsFading() const { return m_IsFading; }
  engine::CanvasGroup* Group() const { return m_CanvasGroup.get(); }

  // The designer fields, for the reflection of each view.
  template <class B>
  static void ReflectViewFields(engine::TypeBuilder<B>& b);

  // Designer fields.
  engine::Ref<engine::CanvasGroup> m_CanvasGroup;
  float m_FadeInTime = 0.2f;   // seconds of a full fade-in
  float m_FadeOutTime = 0.2f;  // seconds of a full fade-out

 protected:
  void Fade(bool target, bool isInstant) {
    // A running fade ends where it was heading before the new one starts.
    if (m_IsFading) EndFade(!m_IsDisplayed);
    if (isInstant) EndFade(target);
    else StartTimedFade(target);
  }

  void StartTimedFade(bool target) {
    m_IsFading = true;
    m_InOrOut = target;
    m_StartTime = engine::Time::time();
    m_SpentTime = 0;
    m_StartAlpha = Alpha();
    m_EndAlpha = target ? 1.0f : 0.0f;
    m_Duration = target ? (1.0f - m_StartAlpha) * m_FadeInTime : m_StartAlpha * m_FadeOutTime;
  }

  // The alpha of a frame uses the time measured at the previous frame, so a fade shows its start
  // alpha for one frame and ends the frame after its time is spent.
  void StepFade() {
    if (m_SpentTime < m_Duration) {
      float t = std::clamp(m_SpentTime / m_Duration, 0.0f, 1.0f);
      SetAlpha(m_StartAlpha + t * (m_EndAlpha - m_StartAlpha));
      m_SpentTime = engine::Time::time() - m_StartTime;
    } else {
      EndFade(m_InOrOut);
      OnFadeComplete(m_InOrOut);
    }
  }

  void EndFade(bool target) {
    m_IsFading = false;
    SetAlpha(target ? 1.0f : 0.0f);
    if (engine::CanvasGroup* group = m_CanvasGroup.get()) {
      group->SetInteractable(target);
      group->SetBlocksRaycasts(target);
    }
    m_IsDisplayed = target;
  }

  float Alpha() const {
    engine::CanvasGroup* group = m_CanvasGroup.get();
    return group ? group->alpha() : 0.0f;
  }
  void SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = m_CanvasGroup.get()) group->SetAlpha(alpha);
  }

  bool m_IsDisplayed = false;
  bool m_IsFading = false;
  bool m_InOrOut = false;  // true = fading in
  float m_StartTime = 0;
  float m_SpentTime = 0;
  float m_StartAlpha = 0;
  float m_EndAlpha = 0;
  float m_Duration = 0;
};

}  // namespace BaseTemplate::UI
