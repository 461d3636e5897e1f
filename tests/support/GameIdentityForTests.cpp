#include "app/GameIdentity.h"

// The tests build the game's own scenes, which save in the player's folder: they tell the engine who the
// game is, as the game's entry point does.
namespace {
[[maybe_unused]] const bool applied = (GameIdentity::Apply(), true);
}
