#pragma once
// Runs an action each time a window is shown (before it appears on the screen); the action lives as
// long as the window.

#include <functional>

class QWidget;

void whenShown(QWidget* window, std::function<void()> action);
