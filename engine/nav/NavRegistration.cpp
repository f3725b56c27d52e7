/*
 * Ties the agent component to the name it is loaded by.
 */
#include "engine/nav/NavRegistration.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/TypeRegistration.h"

namespace engine {

void RegisterNavTypes() { RegisterType<NavMeshAgent>("NavMeshAgent"); }

}  // namespace engine
