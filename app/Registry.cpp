/*
 * Calls the type registration function of each engine and game module present in the build. Every
 * optional module has a VARDOSK_HAS_ macro that guards both its header and its call, so the two
 * conditions must agree. The preprocessor treats an undefined macro as 0, so a module that is left
 * out needs no stub.
 */
#include "app/Registry.h"

#include "engine/scene/TypeRegistration.h"
#if VARDOSK_HAS_engine_anim
#include "engine/anim/AnimTypes.h"
#endif
#if VARDOSK_HAS_engine_audio
#include "engine/audio/AudioTypes.h"
#endif
#if VARDOSK_HAS_engine_input
#include "engine/input/InputTypes.h"
#endif
#if VARDOSK_HAS_engine_nav
#include "engine/nav/NavRegistration.h"
#endif
#if VARDOSK_HAS_engine_physics
#include "engine/physics/Physics.h"
#endif
#if VARDOSK_HAS_engine_render
#include "engine/render/RenderTypes.h"
#endif
#if VARDOSK_HAS_engine_tween
#include "engine/tween/TweenRegistration.h"
#endif
#if VARDOSK_HAS_engine_ui
#include "engine/ui/UiRegistration.h"
#endif
#if VARDOSK_HAS_game_core
#include "game/core/CoreTypes.h"
#endif
#if VARDOSK_HAS_game_model
#include "game/model/ModelTypes.h"
#endif
#if VARDOSK_HAS_game_services
#include "game/services/ServiceTypes.h"
#endif
#if VARDOSK_HAS_game_gameplay
#include "game/gameplay/GameplayTypes.h"
#endif
#if VARDOSK_HAS_game_ui
#include "game/ui/UiGameTypes.h"
#endif

namespace app {

void RegisterAllTypes() {
  // The initialiser of a function-local static runs once, even when threads call this together;
  // later calls return without registering anything again.
  static const bool done = [] {
    // Scene types are registered unconditionally and first, then the optional engine modules, then
    // the game's.
    engine::RegisterSceneTypes();
#if VARDOSK_HAS_engine_anim
    engine::RegisterAnimTypes();
#endif
#if VARDOSK_HAS_engine_audio
    engine::RegisterAudioTypes();
#endif
#if VARDOSK_HAS_engine_input
    engine::RegisterInputTypes();
#endif
#if VARDOSK_HAS_engine_nav
    engine::RegisterNavTypes();
#endif
#if VARDOSK_HAS_engine_physics
    engine::RegisterPhysicsTypes();
#endif
#if VARDOSK_HAS_engine_render
    engine::RegisterRenderTypes();
#endif
#if VARDOSK_HAS_engine_tween
    engine::RegisterTweenTypes();
#endif
#if VARDOSK_HAS_engine_ui
    engine::RegisterUiTypes();
#endif
#if VARDOSK_HAS_game_model
    OVFramework::Framework::RegisterModelTypes();
#endif
#if VARDOSK_HAS_game_services
    OVFramework::Services::RegisterServiceTypes();
#endif
#if VARDOSK_HAS_game_core
    OVFramework::Core::RegisterCoreTypes();
#endif
#if VARDOSK_HAS_game_gameplay
    Ferrox::RegisterGameplayTypes();
#endif
#if VARDOSK_HAS_game_ui
    GameUi::RegisterGameUiTypes();
#endif
    // The value carries no information; it only gives the static something to be initialised with.
    return true;
  }();
  (void)done;
}

}  // namespace app
