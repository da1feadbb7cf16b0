#pragma once
// Holder of the remote string values (banned levels), kept across scene loads. The map starts with
// "None" for each banned-level key; values stored by an earlier build ("fetched_once" = 1) replace
// them. Nothing in the game fetches values or raises OnRemoteFetched.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/MonoSingleton.h"

namespace BaseTemplate {

class Remote : public Behaviours::MonoSingleton<Remote> {
  ATELIER_OBJECT(Remote, Behaviours::MonoSingleton<Remote>)
 public:
  void Awake() override;

  bool HaveKey(const std::string& key) const { return _remotes.count(key) > 0; }
  const std::map<std::string, std::string>& RemoteValues() const { return _remotes; }
  std::map<std::string, std::string>& RemoteValues() { return _remotes; }
  bool IsFetched() const { return _isFetched; }

  engine::Event<> OnRemoteFetched;

  bool _isFetched = false;
  std::vector<std::string> _keysToFetch{"banned_lvl1", "banned_lvl2"};
  bool _initializeGA = true;

 private:
  std::map<std::string, std::string> _remotes;
};

}  // namespace BaseTemplate
