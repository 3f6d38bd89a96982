#pragma once
// Random identifiers for the player's installation.
#include <string>

namespace game {

// A new random (version 4) GUID as lower-case hyphenated text,
// e.g. "3f2b8c1e-9a4d-4e7f-b1c2-0d9e8f7a6b5c". Drawn from std::random_device: this is an
// identity, not game-logic randomness, so it stays outside the seeded generators.
std::string NewGuid();

}  // namespace game
