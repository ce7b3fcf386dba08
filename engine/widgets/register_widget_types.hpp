#pragma once
// Registers every widget component (and a few of their operations, for authored event lists)
// by name for scene files: RectTransform, Canvas, CanvasGroup, Image, Text, Button, Toggle,
// ToggleGroup, Slider, PointerInputReceiver, VerticalLayoutGroup, HorizontalLayoutGroup,
// GridLayoutGroup. Safe to call more than once.
namespace engine {

void registerWidgetTypes();

} // namespace engine
