// Touch and mouse positions in interface (GUI) coordinates. Device 0 is the
// mouse on desktop and the first finger on phones; 1..4 are further fingers.
#pragma once

double get_mouse_gui_x(int device);
double get_mouse_gui_y(int device);
