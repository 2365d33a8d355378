/*
 * Passes sign-in, saved game, leaderboard and achievement calls to the Play Games client and turns
 * its results into login and cloud-save events. Calls return at once; their outcome comes later
 * through the base intake, which fills the event fields and then calls OnSocialResult or
 * OnCloudResult. The last fetched text and the in-sync flag are kept in the base's fields, so they
 * can be read between events.
 */
#include "services/oKVL_GooglePlayGameServicesManager.h"

#include "core/kvle_events.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_GooglePlayGameServicesManager);

void oKVL_GooglePlayGameServicesManager::OnCreate() {
  oKVL_GameServicesManager::OnCreate();
  // May be null; queries then answer false and commands do nothing.
  client_ = GameServicesClientsOf(world()).play_games;
}

bool oKVL_GooglePlayGameServicesManager::HasLoginConsent() {
  return client_ && client_->HasLoginConsent();
}

void oKVL_GooglePlayGameServicesManager::Login(bool manual) {
  if (!client_) return;
  if (manual) {
    client_->SignInInteractively();
  } else {
    client_->SignInSilently();
  }
}

void oKVL_GooglePlayGameServicesManager::Logout() {
  if (client_) client_->SignOut();
}

bool oKVL_GooglePlayGameServicesManager::IsLoggedIn() {
  return client_ && client_->IsSignedIn();
}

bool oKVL_GooglePlayGameServicesManager::IsCloudSaveSupported() {
  return client_ && client_->IsCloudSaveEnabled();
}

void oKVL_GooglePlayGameServicesManager::FetchCloudSave() {
  if (client_) client_->FetchSavedGame();
}

bool oKVL_GooglePlayGameServicesManager::SaveToCloud(const std::string& data,
                                                     const std::string& description) {
  // The cap is asked first and takes the timestamp when it passes. A write it refuses is not kept,
  // so the caller has to offer the data again.
  if (!PassCloudWriteCap() || !client_) return false;
  client_->WriteSavedGame(data, description);
  // True means handed to the client, not stored; the commit is reported later as status 3 in
  // OnCloudResult.
  return true;
}

void oKVL_GooglePlayGameServicesManager::PostLeaderboardScore(const std::string& board,
                                                              double score) {
  if (client_) client_->PostLeaderboardScore(board, score);
}

void oKVL_GooglePlayGameServicesManager::ShowLeaderboards() {
  if (client_) client_->ShowLeaderboards();
}

void oKVL_GooglePlayGameServicesManager::IncrementAchievement(const std::string& achievement,
                                                              double steps) {
  if (client_) client_->IncrementAchievement(achievement, steps);
}

void oKVL_GooglePlayGameServicesManager::PostAchievement(const std::string& achievement,
                                                         double percent) {
  if (client_) client_->PostAchievementPercent(achievement, percent);
}

void oKVL_GooglePlayGameServicesManager::ShowAchievements() {
  if (client_) client_->ShowAchievements();
}

void oKVL_GooglePlayGameServicesManager::OnSocialResult(const eng::Value& data) {
  // A result with a numeric id is never read as a cloud notice, even when the id is not the
  // sign-in one.
  if (_social_event_id.IsNumber()) {
    if (_social_event_id.AsNumber() == KVL_GS_SIGN_IN_RESULT_ID) OnSignInResult(data);
    return;
  }
  if (_cloud_event_type.IsText()) OnSyncNotice(_cloud_event_type.AsText());
}

void oKVL_GooglePlayGameServicesManager::OnSignInResult(const eng::Value& data) {
  const eng::Value& player = AsyncField(data, "playerid", AsyncIsText);
  const eng::Value& name = AsyncField(data, "name", AsyncIsText);
  // Tested before the missing id, so a result named "Anonymous" succeeds even without a playerid.
  if (player.AsText() == "-4" || name.AsText() == "Anonymous") {
    Log("Login ::: signed in anonymously");
    RaiseLogin(EV_LOGIN_SUCCEEDED);
  } else if (player.IsUndefined()) {
    // Without a player id nobody can be said to have signed in.
    Log("FATAL ::: no playerid in async_load");
  } else if (player.AsText() == "-1") {
    // The player id doubles as a status: "-1" is a cancelled sign-in, "-2" a failed one, and other
    // text a real player.
    RaiseLogin(EV_LOGIN_CANCELLED);
  } else if (player.AsText() == "-2") {
    RaiseLogin(EV_LOGIN_FAILED);
  } else {
    RaiseLogin(EV_LOGIN_SUCCEEDED);
  }
}

void oKVL_GooglePlayGameServicesManager::OnSyncNotice(const std::string& type) {
  if (type == "cloud_sync_complete") {
    _cloud_synchronized = true;
    eng::Value p = kvle_getEventParams();
    // Without cached text the event goes out with no data_string, so listeners must check for it.
    if (_cloud_savedata.IsText()) p.Set("data_string", _cloud_savedata);
    RaiseCloudSave(EV_CLOUD_SYNC_COMPLETE, p);
    kvle_releaseEventParams(p);
  } else if (type == "cloud_sync_conflict") {
    // A conflict or a failure leaves the in-sync flag as it was; only completion and invalidation
    // change it.
    RaiseCloudSave(EV_CLOUD_SYNC_CONFLICT);
  } else if (type == "cloud_sync_failure") {
    RaiseCloudSave(EV_CLOUD_SYNC_FAILURE);
  } else if (type == "cloud_sync_invalidated") {
    _cloud_synchronized = false;
    RaiseCloudSave(EV_CLOUD_SYNC_INVALIDATED);
  }
}

void oKVL_GooglePlayGameServicesManager::OnCloudResult(const eng::Value& data) {
  const double status = _cloud_event_status.AsNumber();
  if (status == 0) {
    const eng::Value& text = AsyncField(data, "resultString", AsyncIsText);
    const eng::Value& desc = AsyncField(data, "description", AsyncIsText);
    // Updated before the event, so a listener reading the cache gets this fetch. A result without
    // text clears what an earlier fetch left.
    _cloud_savedata = text.IsText() ? text : eng::Value(-4);
    eng::Value p = kvle_getEventParams();
    if (text.IsText()) p.Set("data_string", text);
    if (desc.IsText()) p.Set("desc_string", desc);
    RaiseCloudSave(EV_CLOUD_SAVE_FETCHED, p);
    kvle_releaseEventParams(p);
  } else if (status == 3) {
    // Status 3 confirms a write; statuses other than 0 and 3 raise nothing.
    RaiseCloudSave(EV_CLOUD_SAVE_COMMITTED);
  }
}
