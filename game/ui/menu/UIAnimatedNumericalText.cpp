/*
 * Animates a number shown in a text label. SetValue records the goal and the starting point,
 * Update moves the current value along ValueAt and redraws the label, and the last step writes the
 * exact goal, adds the extra amount and raises the finished event.
 */
#include "game/ui/menu/UIAnimatedNumericalText.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/LongFormattingExtension.h"

namespace OVFramework::Framework::UI {

void UIAnimatedNumericalText::Awake() { _label = GetComponent<engine::Text>(); }

std::string UIAnimatedNumericalText::Formatted(std::int64_t value) const {
  if (_stringFormat.empty()) return Utilities::LongFormattingExtension::FormattedString(value);
  return engine::Format(_stringFormat, static_cast<long long>(value));
}

std::int64_t UIAnimatedNumericalText::ValueAt(std::int64_t start, std::int64_t goal, float t) {
  float t2 = t * t, t3 = t2 * t;
  float v = (2 * t3 - 3 * t2 + 1) * static_cast<float>(start) +
            (-2 * t3 + 3 * t2) * static_cast<float>(goal) + (t3 - t2) * -0.8f;
  return static_cast<std::int64_t>(std::trunc(v));
}

void UIAnimatedNumericalText::ShowText(const std::string& text) {
  if (!_label) _label = GetComponent<engine::Text>();
  if (_label) _label->SetText(text);
}

void UIAnimatedNumericalText::SetValue(std::int64_t setValue, float animationTime, std::int64_t extraValue,
                                       bool resetGoal) {
  if (resetGoal) _goalValue = _currentValue = 0;
  if (setValue == _goalValue) return;
  _animationTime = animationTime;
  _goalValue = setValue;
  _extraValue = extraValue;
  // A new goal set during a count continues from the number on display.
  _startValue = _currentValue;
  _currentAnimationTime = 0;
  _animating = true;
}

void UIAnimatedNumericalText::SetNonAnimatedValue(std::int64_t value) {
  _currentValue = value;
  ShowText(Formatted(value));
}

void UIAnimatedNumericalText::Update() {
  if (!_animating) return;
  _currentAnimationTime += engine::Time::FixedDeltaTime();
  // With a duration of 0 this test fails at once, so the division is never reached.
  if (_currentAnimationTime < _animationTime) {
    _currentValue = ValueAt(_startValue, _goalValue, _currentAnimationTime / _animationTime);
    ShowText(Formatted(_currentValue));
    return;
  }
  _currentValue = _goalValue;
  std::string text = Formatted(_goalValue);
  if (_extraValue != 0) text += " + " + Formatted(_extraValue);
  ShowText(text);
  // Cleared before the event, so a listener can start another count.
  _animating = false;
  OnAnimatedFinished.Invoke();
}

}  // namespace OVFramework::Framework::UI
