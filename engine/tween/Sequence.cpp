// Sequences: tweens and callbacks placed on one timeline, played as one tween.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine {

using detail::kTweenSlack;
using detail::TweenCore;

namespace {

struct SequenceCore final : TweenCore {
  struct Item {
    double at = 0;
    double full = 0;                    // the tween's whole length, delay included
    std::shared_ptr<TweenCore> tween;   // or a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;  // by start time, then in the order they were added
  double lastStart = 0;     // where Join places
  // Where the children were last moved to; -1: before the start, so callbacks at 0 are still due.
  double playhead = -1;

  void Apply(int cycleIndex, double cycleTime, bool playing) override {
    if (cycleTime < 0) {  // rewound to before its start
      MoveTo(0, false);
      playhead = -1;
      return;
    }
    double p = cycleTime;
    if (loopType == LoopType::Yoyo && (cycleIndex & 1)) p = duration - p;
    if (duration > 0 && (curve || ease != Ease::Linear))
      p = duration * static_cast<double>(Eased(static_cast<float>(p / duration)));
    MoveTo(p, playing);
  }

  void BeginCycle() override {
    if (loopType == LoopType::Yoyo) return;  // plays back from where it is
    MoveTo(0, false);
    playhead = -1;
  }

  void ForEachChild(const std::function<void(TweenCore&)>& fn) override {
    for (Item& it : items)
      if (it.tween) fn(*it.tween);
  }

  void Call(Item& it) {
    try {
      it.callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a callback of a sequence: ") + e.what());
    } catch (...) {
      Log::Error("Exception in a callback of a sequence: unknown exception");
    }
  }

  // Moves every child to the point of its own timeline that matches `to` on this one. Forward,
  // children go in timeline order (a later tween reads its start where an earlier one ended);
  // backward, in reverse order (the earliest writes last, leaving the values the start had).
  void MoveTo(double to, bool playing) {
    const double from = playhead;
    if (to >= from) {
      for (Item& it : items) {
        if (it.callback) {
          if (playing && it.at > from + kTweenSlack && it.at <= to + kTweenSlack) Call(it);
        } else {
          double local = to - it.at;
          if (local < -kTweenSlack) continue;
          local = std::clamp(local, 0.0, it.full);
          TweenCore& c = *it.tween;
          if (c.killed || c.complete) continue;
          if (c.started && local <= c.position && local < it.full) continue;
          detail::GotoForward(c, local);
        }
        if (killed) return;  // its own callbacks may end it
      }
    } else {
      for (size_t i = items.size(); i-- > 0;) {
        Item& it = items[i];
        if (it.callback) {
          if (playing && it.at < from - kTweenSlack && it.at + kTweenSlack >= to) Call(it);
        } else {
          TweenCore& c = *it.tween;
          double local = std::clamp(to - it.at, 0.0, it.full);
          if (c.killed || !c.started) continue;
          // Untouched while still at its end; a tween without duration is undone once the
          // timeline goes back to its start.
          bool before = to - it.at <= kTweenSlack;
          if (local >= c.position && !(before && c.complete)) continue;
          detail::GotoBackward(c, local);
        }
        if (killed) return;
      }
    }
    playhead = to;
  }
};

SequenceCore* Buildable(const std::shared_ptr<TweenCore>& s, const char* what) {
  if (!s || s->killed) return nullptr;
  if (s->started) {
    Log::Error(std::string("Sequence::") + what +
               " ignored: the sequence has already begun; build it completely in the frame it is created");
    return nullptr;
  }
  return static_cast<SequenceCore*>(s.get());
}

void AddItem(SequenceCore& seq, SequenceCore::Item item) {
  auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                              [](double at, const SequenceCore::Item& other) { return at < other.at; });
  seq.duration = std::max(seq.duration, static_cast<float>(item.at + item.full));
  seq.lastStart = item.at;
  seq.items.insert(pos, std::move(item));
}

}  // namespace

Sequence Sequence::Create() {
  auto core = std::make_shared<SequenceCore>();
  core->ease = Ease::Linear;
  std::weak_ptr<TweenCore> weak = core;
  detail::Tweens().Add(std::move(core));
  return Sequence(std::move(weak));
}

Sequence Sequence::Place(double at, const Tween& tween, const char* what) const {
  SequenceCore* seq = Buildable(Lock(), what);
  if (!seq) return Me();
  std::shared_ptr<TweenCore> c = tween.Lock();
  if (!c || c->killed) {
    Log::Warning(std::string("Sequence::") + what + ": the tween has already ended; nothing added");
    return Me();
  }
  for (const TweenCore* p = seq; p; p = p->parent)
    if (p == c.get()) {
      Log::Error(std::string("Sequence::") + what + " ignored: a sequence cannot contain itself");
      return Me();
    }
  if (c->parent || c->started) {
    Log::Error(std::string("Sequence::") + what +
               " ignored: the tween is already playing or in a sequence; put fresh tweens in a sequence");
    return Me();
  }
  if (c->Endless()) {
    Log::Warning(std::string("Sequence::") + what + ": endless loops inside a sequence play once");
    c->loops = 1;
  }
  c->parent = seq;
  c->position = 0;
  c->paused = false;
  SequenceCore::Item item;
  item.at = std::max(0.0, at);
  item.full = c->FullDuration();
  item.tween = std::move(c);
  AddItem(*seq, std::move(item));
  return Me();
}

Sequence Sequence::PlaceCallback(double at, Callback callback, const char* what) const {
  SequenceCore* seq = Buildable(Lock(), what);
  if (!seq || !callback) return Me();
  SequenceCore::Item item;
  item.at = std::max(0.0, at);
  item.callback = std::move(callback);
  AddItem(*seq, std::move(item));
  return Me();
}

Sequence Sequence::Append(const Tween& tween) const {
  auto s = Lock();
  return Place(s ? s->duration : 0.0, tween, "Append");
}

Sequence Sequence::Join(const Tween& tween) const {
  auto s = Lock();
  return Place(s ? static_cast<SequenceCore&>(*s).lastStart : 0.0, tween, "Join");
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const { return Place(atSeconds, tween, "Insert"); }

Sequence Sequence::AppendInterval(float seconds) const {
  if (SequenceCore* seq = Buildable(Lock(), "AppendInterval")) seq->duration += std::max(0.0f, seconds);
  return Me();
}

Sequence Sequence::PrependInterval(float seconds) const {
  SequenceCore* seq = Buildable(Lock(), "PrependInterval");
  if (!seq || seconds <= 0) return Me();
  for (SequenceCore::Item& it : seq->items) it.at += seconds;
  seq->lastStart += seconds;
  seq->duration += seconds;
  return Me();
}

Sequence Sequence::AppendCallback(Callback callback) const {
  auto s = Lock();
  return PlaceCallback(s ? s->duration : 0.0, std::move(callback), "AppendCallback");
}

Sequence Sequence::InsertCallback(float atSeconds, Callback callback) const {
  return PlaceCallback(atSeconds, std::move(callback), "InsertCallback");
}

}  // namespace engine
