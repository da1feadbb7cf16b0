/*
 * Implements the probe's callbacks: most write a journal line first and then run the matching hook
 * if one is set. The journal is one list shared by the probes, so its order is the call order
 * across objects. The per-frame callbacks always count but write lines only when journalUpdates is
 * on.
 */
#include "tests/engine/core/Probe.h"

#include <stdexcept>

namespace coretest {

std::vector<std::string>& Journal() {
  // Built on first use and kept until the program ends, so lines carry over from one test to the
  // next unless taken.
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  // The swap hands over the lines and leaves the shared journal empty.
  out.swap(Journal());
  return out;
}

std::vector<std::string> JournalOf(const std::string& object) {
  // The journal is left as it was. Matching includes the colon, so asking for "a" does not pick up
  // lines of "ab".
  std::vector<std::string> out;
  for (const std::string& line : Journal())
    if (line.rfind(object + ":", 0) == 0) out.push_back(line);
  return out;
}

CoreProbe::Hook CoreProbe::nextAwake;
CoreProbe::Hook CoreProbe::nextEnable;

void CoreProbe::Note(const std::string& what) const {
  Journal().push_back((gameObject() ? gameObject()->name() : std::string("?")) + ":" + what);
}

void CoreProbe::Awake() {
  Note("Awake");
  if (nextAwake) {
    // Moved out and cleared before the call, so it fires for one probe only, and the hook may
    // itself set nextAwake for a later probe without that being wiped.
    Hook h = std::move(nextAwake);
    nextAwake = nullptr;
    h(*this);
  }
  if (onAwake) onAwake(*this);
}
void CoreProbe::OnEnable() {
  Note("OnEnable");
  if (nextEnable) {
    Hook h = std::move(nextEnable);
    nextEnable = nullptr;
    h(*this);
  }
  if (onEnable) onEnable(*this);
}
void CoreProbe::Start() {
  Note("Start");
  if (onStart) onStart(*this);
}
void CoreProbe::Update() {
  ++updates;
  if (journalUpdates) Note("Update");
  if (onUpdate) onUpdate(*this);
}
void CoreProbe::LateUpdate() {
  ++lateUpdates;
  if (journalUpdates) Note("LateUpdate");
  if (onLateUpdate) onLateUpdate(*this);
}
void CoreProbe::FixedUpdate() {
  ++fixedUpdates;
  if (journalUpdates) Note("FixedUpdate");
  if (onFixedUpdate) onFixedUpdate(*this);
}
void CoreProbe::OnDisable() {
  Note("OnDisable");
  if (onDisable) onDisable(*this);
}
void CoreProbe::OnDestroy() {
  Note("OnDestroy");
  if (onDestroy) onDestroy(*this);
}
void CoreProbe::OnApplicationQuit() {
  Note("OnApplicationQuit");
  if (onQuit) onQuit(*this);
}

void CoreProbe::Ping() {
  ++pings;
  Note("Ping");
  if (onPing) onPing(*this);
}
void CoreProbe::Tick() {
  ++ticks;
  Note("Tick");
}
// Throws without writing a line or counting, so its calls show only in the log.
void CoreProbe::Explode() { throw std::runtime_error("boom"); }

}  // namespace coretest

using coretest::CoreOtherProbe;
using coretest::CoreProbe;

namespace coretest {
ATELIER_REFLECT(CoreProbe) { b.Method("Ping", &CoreProbe::Ping).Method("Tick", &CoreProbe::Tick).Method("Explode", &CoreProbe::Explode); }
// Adds no names; Ping, Tick and Explode come from the base type's registration.
ATELIER_REFLECT(CoreOtherProbe) {}
}  // namespace coretest
