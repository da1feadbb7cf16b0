#pragma once
// The Smooth step's reach: with the camera on a smoothing marker, the iron moves within
// |x| <= a and camera y - 1.9 a .. camera y + 2.1 a (a = |camera z| / 13).
class CharacterClothSmooth;
namespace engine {
class GameObject;
}

namespace atelier::test {

// Shows and activates the marker's overlay, sweeps the level's iron over that whole band and
// returns the crumples (percent) its counter still reads.
int IronTheWholeBand(engine::GameObject* iron, CharacterClothSmooth* marker);

}  // namespace atelier::test
