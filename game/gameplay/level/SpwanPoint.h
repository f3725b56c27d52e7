#pragma once
// Marks an enemy spawn point; the level controller lists their transforms.
#include "engine/scene/Component.h"

class SpwanPoint : public engine::Component {};
