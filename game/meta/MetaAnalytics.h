#pragma once
// Reports the meta's moments as analytics design events: opened and closed, every item bought,
// layer and room completed, and the invitation popup's show, close and open.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillon::Meta {

class MetaController;

class MetaAnalytics : public engine::Component {
  ATELIER_OBJECT(MetaAnalytics, engine::Component)
 public:
  static constexpr const char* kOpen = "META:OPEN";
  static constexpr const char* kClose = "META:CLOSE";
  static constexpr const char* kShowPopup = "META:SHOW_POPUP";
  static constexpr const char* kClosePopup = "META:CLOSE_POPUP";
  static constexpr const char* kOpenMetaFromPopup = "META:OPEN_META_FROM_POPUP";
  static std::string UnlockEvent(const std::string& roomId, int count);  // "META:{0}:UNLOCK:{1}"
  static std::string LayerEvent(const std::string& roomId, int layer);   // "META:{0}:LAYER:{1}"
  static std::string CompleteEvent(const std::string& roomId);           // "META:<room>:COMPLETE"

  static MetaAnalytics* instance() { return s_instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  void ShowPopup();
  void ClosePopup();
  void OpenMetaFromPopup();

 private:
  static inline engine::Ref<MetaAnalytics> s_instance;
  engine::Ref<MetaController> _controller;
};

}  // namespace Quillon::Meta
