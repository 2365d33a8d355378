// Hands the ad layer and the privacy slots to the session controller, and
// the controller's starts of analytics and ads to the privacy screens. A
// step of the start-up script; tests run it themselves.
#pragma once

void InstallAdLinks();
