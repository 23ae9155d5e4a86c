#include "game/b/b.h"
