// Puts the progress services behind the calls that game objects make through
// their per-world seams (objects/progress_calls.h): an enemy's sticker and
// its booster effect. A step of the start-up script; tests run it themselves.
#pragma once

void InstallProgressCalls();
