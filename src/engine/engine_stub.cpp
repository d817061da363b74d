#include "engine/tagline_engine.h"
