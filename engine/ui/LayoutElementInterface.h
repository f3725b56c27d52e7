#pragma once
// What a component tells layout groups and size fitters about the size it wants. A negative value
// means "no opinion"; of several components on one object, the highest priority with an opinion
// wins (ties: the largest value).
namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called before the getters of one axis are read (horizontal first, then vertical).
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// A component that sets the rectangles of its object or its children during the layout pass.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

}  // namespace engine
