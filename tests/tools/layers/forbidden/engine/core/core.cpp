#include "game/a/a.h"
