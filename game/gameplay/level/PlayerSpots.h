#pragma once
// Marks a start spot of the player or the squad member. Nothing at run time.
#include "engine/scene/Component.h"

class PlayerSpots : public engine::Component {};
