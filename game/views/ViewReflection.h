#pragma once
// The designer fields of View<T>, for the ATELIER_REFLECT of each view (include in .cpp files only).
#include "engine/core/Reflection.h"
#include "game/views/View.h"

namespace BaseTemplate::UI {

template <class T>
template <class B>
void View<T>::ReflectViewFields(engine::TypeBuilder<B>& b) {
  b.Field("m_CanvasGroup", &View::m_CanvasGroup)
      .Field("m_FadeInTime", &View::m_FadeInTime)
      .Field("m_FadeOutTime", &View::m_FadeOutTime);
}

}  // namespace BaseTemplate::UI
