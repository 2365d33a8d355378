/*
 * Asks the current world's input at each call and keeps no position.
 */
#include "core/get_mouse_gui.h"

#include "engine/world.h"

double get_mouse_gui_x(int device) {
  return eng::World::Current().input().GuiX(device);
}
double get_mouse_gui_y(int device) {
  return eng::World::Current().input().GuiY(device);
}
