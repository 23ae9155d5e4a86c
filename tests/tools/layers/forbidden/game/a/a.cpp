#include "game/c/c.h"
