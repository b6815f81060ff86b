#include "engine/SortingGroup.h"

// The group is plain data that the sprite renderers and the drawing read.
