/*
 * Passes cloud requests to the Game Center client, if there is one, and turns its sign-in result
 * into a login event.
 */
#include "services/oKVL_AppleGameCenterManager.h"

#include "engine/world.h"

ENG_REGISTER(oKVL_AppleGameCenterManager);

void oKVL_AppleGameCenterManager::OnCreate() {
  oKVL_GameServicesManager::OnCreate();
  client_ = GameServicesClientsOf(world()).game_center;
}

void oKVL_AppleGameCenterManager::FetchCloudSave() {
  if (client_) client_->FetchSavedGame();
}

bool oKVL_AppleGameCenterManager::SaveToCloud(const std::string& data,
                                              const std::string& description) {
  if (!PassCloudWriteCap() || !client_) return false;
  client_->WriteSavedGame(data, description);
  return true;
}

void oKVL_AppleGameCenterManager::OnSocialResult(const eng::Value& data) {
  // The base OnAsync has just stored this id. It can also be a text, so its kind is checked before
  // the number is read.
  if (_social_event_id.IsNumber() && _social_event_id.AsNumber() == KVL_GS_SIGN_IN_RESULT_ID) {
    RaiseLogin(EV_LOGIN_SUCCEEDED);
  }
}
