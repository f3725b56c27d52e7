#pragma once
// A label that counts a whole number to a new value along a fixed ease curve. It advances by the
// physics step each frame, not by the frame time, so it ignores the time scale.
#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace OVFramework::Framework::UI {

class UIAnimatedNumericalText : public engine::Behaviour {
 public:
  std::string _stringFormat;  // {0} is the value; empty: the big-number form

  void SetStringFormat(std::string value) { _stringFormat = std::move(value); }
  void SetValue(std::int64_t setValue, float animationTime, std::int64_t extraValue, bool resetGoal);
  void SetNonAnimatedValue(std::int64_t value);
  std::int64_t CurrentValue() const { return _currentValue; }
  std::int64_t GoalValue() const { return _goalValue; }
  bool Animating() const { return _animating; }
  std::string Formatted(std::int64_t value) const;
  // The curve: start at t = 0, goal at t = 1.
  static std::int64_t ValueAt(std::int64_t start, std::int64_t goal, float t);

  engine::Event<> OnAnimatedFinished;

  void Awake() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("_stringFormat", _stringFormat);
  }

 private:
  void ShowText(const std::string& text);
  engine::Ref<engine::Text> _label;
  std::int64_t _currentValue = 0;
  std::int64_t _goalValue = 0;
  std::int64_t _extraValue = 0;
  std::int64_t _startValue = 0;
  float _animationTime = 0;
  float _currentAnimationTime = 0;
  bool _animating = false;
};

}  // namespace OVFramework::Framework::UI
