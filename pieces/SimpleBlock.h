#pragma once
#include "pieces/ColoredDestroyableBlock.h"

// The ordinary block: it pops in full lines and under blast waves.
class SimpleBlock : public ColoredDestroyableBlock {};
