#pragma once
// Camera shake: hits, explosions and weapon events add shake events; each frame their Perlin noise
// is added to the shake pivot's local position or rotation. Give it its own pivot object: the head
// bob and the tilt own the camera's local position.
#include <cstddef>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/base/Vector3.h"
#include "engine/scene/FieldJson.h"
#include "game/core/Singleton.h"

namespace Ferrox::Runtime {
enum class ShakeTarget { None = 0, Position = 1, Rotation = 2 };
}  // namespace Ferrox::Runtime

template <>
struct engine::EnumNames<Ferrox::Runtime::ShakeTarget> {
  static constexpr std::string_view names[] = {"None", "Position", "Rotation"};
};

namespace Ferrox::Runtime {

class ShakeCamera : public OVFramework::Core::Singleton<ShakeCamera> {
 public:
  class ShakeEvent;

  struct ShakeProperties {
    ShakeTarget target = ShakeTarget::Position;
    float amplitude = 0;
    float frequency = 0;
    float duration = 0;                        // s
    engine::AnimationCurve blendOverLifetime;  // over the normalised lifetime 0..1

    static ShakeProperties Empty() { return {}; }
    bool operator==(const ShakeProperties& o) const;
    bool operator!=(const ShakeProperties& o) const { return !(*this == o); }
    size_t Hash() const;

    template <class V>
    void Fields(V& v) {
      v("target", target);
      v("amplitude", amplitude);
      v("frequency", frequency);
      v("duration", duration);
      v("blendOverLifetime", blendOverLifetime);
    }
  };

  class ShakeEvent {
   public:
    using Target = ShakeTarget;

    ShakeEvent() = default;
    explicit ShakeEvent(const ShakeProperties& data);

    void Update();
    // A shake without a positive duration is over before it starts (no 0/0).
    bool IsAlive() const { return duration > 0 && timeRemaining > 0; }
    Target GetTarget() const { return data.target; }
    const engine::Vector3& GetNoise() const { return noise; }
    void SetNoise(const engine::Vector3& v) { noise = v; }
    float GetDuration() const { return duration; }
    void SetDuration(float v) { duration = v; }
    float GetTimeRemaining() const { return timeRemaining; }
    void SetTimeRemaining(float v) { timeRemaining = v; }
    const ShakeProperties& GetData() const { return data; }
    void SetData(const ShakeProperties& v) { data = v; }
    const engine::Vector3& GetNoiseOffset() const { return noiseOffset; }
    void SetNoiseOffset(const engine::Vector3& v) { noiseOffset = v; }

   private:
    engine::Vector3 noise;
    float duration = 0;
    float timeRemaining = 0;
    ShakeProperties data;
    engine::Vector3 noiseOffset;
  };

  void Awake() override;
  void LateUpdate() override;

  void AddShakeEvent(const ShakeProperties& properties);
  void AddShakeEvent(const ShakeEvent& shakeEvent);
  int EventCount() const { return static_cast<int>(shakeEvents.size()); }

  static ShakeProperties HitShakeProperties();
  static ShakeProperties ExplosionShakeProperties();
  static ShakeProperties ExplosionShakeProperties(float radius, float distance, float minAmplitude,
                                                  float maxAmplitude);
  // Keys (0, 0, out-tangent 4π), (0.2, 1), (1, 0).
  static engine::AnimationCurve ShakeCurve();

  // The registered instance, or one made on a new object when the scene has none.
  static ShakeCamera* Instance();

 private:
  std::vector<ShakeEvent> shakeEvents;
  engine::Vector3 originalPosition;
};

}  // namespace Ferrox::Runtime
