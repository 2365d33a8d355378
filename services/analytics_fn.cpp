/*
 * Turns moments of play into analytics messages through the kvl_ga functions. A parameter call
 * names no event, so it belongs to the message begun last, and no other message may start before
 * the end call. Events close with kvl_ga_event_end and property sets with kvl_ga_set_end, though
 * both are filled by the same kvl_ga_event_ functions. Only the item selection needs more work:
 * its entries are gathered in an array first and sent as JSON text.
 */
#include "services/analytics_fn.h"

#include "engine/world.h"
#include "services/item_fn.h"
#include "services/kvl_analytics.h"
#include "services/kvl_extension.h"

namespace {

// The registered source is looked up on each call, so one installed later takes effect at once; an
// empty function tests false.
int PlayerItemLevel(int item) {
  const auto& level = eng::World::Current().Get<AnalyticsLinks>().player_item_level;
  return level ? level(item) : get_item_lvl(item);
}

}  // namespace

void ga_level_start(const std::string& level_name) {
  kvl_ga_event_begin("level_start");
  kvl_ga_event_add_string("level_name", level_name);
  kvl_ga_event_end();
}

void ga_level_end(const std::string& level_name, bool success) {
  kvl_ga_event_begin("level_end");
  kvl_ga_event_add_string("level_name", level_name);
  kvl_ga_event_add_long("success", success ? 1 : 0);
  kvl_ga_event_end();
}

void ga_level_up(const std::string& character, double level) {
  kvl_ga_event_begin("level_up");
  kvl_ga_event_add_string("character", character);
  kvl_ga_event_add_long("level", level);
  kvl_ga_event_end();
}

void ga_post_score(double score, double players) {
  kvl_ga_event_begin("post_score");
  kvl_ga_event_add_long("score", score);
  kvl_ga_event_add_long("level", players);
  kvl_ga_event_end();
}

void ga_earn_coins(double value, const std::string& source) {
  kvl_ga_event_begin("earn_virtual_currency");
  kvl_ga_event_add_string("virtual_currency_name", "gold");
  kvl_ga_event_add_long("value", value);
  kvl_ga_event_add_string("gold_source", source);
  kvl_ga_event_end();
}

void ga_spend_coins(double value, const std::string& item_name) {
  kvl_ga_event_begin("spend_virtual_currency");
  kvl_ga_event_add_string("virtual_currency_name", "gold");
  kvl_ga_event_add_long("value", value);
  kvl_ga_event_add_string("item_name", item_name);
  kvl_ga_event_end();
}

void ga_select_item(const std::vector<int>& items) {
  kvl_ga_event_begin("select_item");
  eng::Value entries = eng::Value::NewArray();
  for (int item : items) {
    eng::Value e = eng::Value::NewMap();
    e.Set("item_id", std::to_string(item));
    e.Set("item_variant", "lv" + std::to_string(PlayerItemLevel(item)));
    // This read repairs the item's saved values first, so building the event can change the
    // record.
    e.Set("item_category", get_item_is_unlimited_num(item) ? "unlimited" : "normal");
    entries.Push(e);
  }
  // An empty selection still sends the event, only without its items parameter.
  if (entries.Size() > 0) kvl_ga_event_add_array("items", kvl_analytics_json(entries));
  kvl_ga_event_end();
}

void ga_set_ad_msg(const std::string& name) {
  kvl_ga_set_begin();
  kvl_ga_event_add_string("ad_msg_name", name);
  kvl_ga_set_end();
}

void ga_clear_ad_msg() {
  kvl_ga_set_begin();
  kvl_ga_event_clear_string("ad_msg_name");
  kvl_ga_set_end();
}
