/*
 * Turns one spawned hazard into several by creating further obstacles and copying settings onto
 * them. For the bullets with followers, OnCreate sets the head's patterns and follower count, the
 * spawner may then change them, and the early update calls SpawnFollowers while the list is
 * shorter than the count. The list of ids is therefore both the record of what was made and the
 * index to resume from. The falling block only draws its own look, and the cross instead makes its
 * two bars at once and moves them after itself.
 */
#include "hostiles/compound_bullets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"

ENG_REGISTER(oCloudXL_o1);
ENG_REGISTER(oWindXl_o1);
ENG_REGISTER(oVerticleOppsite2);
ENG_REGISTER(oRect3);
ENG_REGISTER(oDropRect);
ENG_REGISTER(oCross);

namespace {

double Rad(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// fmod keeps the sign of its input, so -90 stays -90 there and needs the added turn to become 270.
double Mod360(double a) {
  const double m = std::fmod(a, 360.0);
  return m < 0 ? m + 360 : m;
}

// Entry i, or the last one for an index past the end (a spawner may raise
// follower_count beyond the lists); `def` for an empty list.
double At(const std::vector<double>& list, int i, double def) {
  // Checked first, since size() - 1 would wrap around on an empty list.
  if (list.empty()) return def;
  return list[std::min<std::size_t>(static_cast<std::size_t>(i), list.size() - 1)];
}

double SpriteId(int sprite) {
  return static_cast<double>(knet_spr_id(sprite));
}

}  // namespace

void CompoundBullet::OnEarlyUpdate() {
  // Normally true for one update only; the delayed copies keep it true until the last of them is
  // due.
  if (static_cast<int>(followers.size()) < follower_count) SpawnFollowers();
  // Read after the followers are made, so a destroyed head skips only its own movement.
  if (_destroyed) return;
  oObstacle::OnEarlyUpdate();
}

oObstacle* CompoundBullet::MakeFollower(double fx, double fy, double fdepth,
                                        std::initializer_list<const eng::TypeInfo*> patterns) {
  auto* f = world().Create<oObstacle>(fx, fy, fdepth);
  CopyTimeState(this, f);
  for (const eng::TypeInfo* p : patterns) f->InitPattern(p);
  // The list counts followers made, not those still alive: an id stays after its hazard is gone,
  // so that hazard is not made again.
  followers.push_back(f->id());
  return f;
}

// --- Tears.

void oCloudXL_o1::OnCreate() {
  oObstacle::OnCreate();
  follower_count = 3;
}

void oCloudXL_o1::SpawnFollowers() {
  const double oa = 270 - Head(CFG_DIRECTION, 270);
  // The head's turn away from 270 is mirrored. A head at 270 gives 270, 290 and 250; a head at 250
  // gives oa = 20 and so 290, 310 and 230.
  const double dirs[3] = {Mod360(270 + oa), Mod360(270 + oa + m_oa), Mod360(270 - oa - m_oa)};
  for (int i = static_cast<int>(followers.size()); i < follower_count; ++i) {
    oObstacle* f = MakeFollower(xstart + At(m_xs, i, 0), ystart, depth - 1,
                                {&oMoveAlongAngle::StaticType(), &oAcceleration::StaticType()});
    // With the default gap of 0 all tears start with the head; a gap of 100 would start them 100,
    // 200 and 300 ms after it.
    f->SetInitTimestamp(init_timestamp + follow_gap * (i + 1));
    // Tears past the third reuse the third direction, just as At reuses the last x offset.
    f->SetPatternConfig(CFG_DIRECTION, dirs[std::min(i, 2)]);
    f->SetPatternConfig(CFG_SPEED, Head(CFG_SPEED, 120));
    f->SetPatternConfig(CFG_ANGLE, Head(CFG_ANGLE, 0));
    f->SetPatternConfig(CFG_SPRITE, Head(CFG_SPRITE, SpriteId(art::kWarned)));
    f->SetPatternConfig(CFG_ACCEL_DIR, Head(CFG_ACCEL_DIR, 270));
    f->SetPatternConfig(CFG_ACCEL, Head(CFG_ACCEL, 60));
    f->SetPatternConfig(CFG_COLOR, Head(CFG_COLOR, 0));
  }
}

// --- Gusts.

void oWindXl_o1::OnCreate() {
  oObstacle::OnCreate();
  follower_count = 1;
  InitPattern(&oMoveAlongAngle::StaticType());
  InitPattern(&oPatrolOrthoAngle::StaticType());
  InitPattern(&oAcceleration::StaticType());
  // Set after the patterns are added, so that these values replace the patterns' defaults.
  SetPatternConfig(CFG_DIRECTION, 180);
  SetPatternConfig(CFG_SPEED, 36);
  SetPatternConfig(CFG_ANGLE, 0);
  SetPatternConfig(CFG_ACCEL_DIR, 180);
  SetPatternConfig(CFG_ACCEL, 60);
  SetPatternConfig(CFG_COLOR, static_cast<double>(world().cosmetic_random().IntRange(0, 1)));
  SetPatternConfig(CFG_SPRITE, SpriteId(art::kWindGust));
  SetPatternConfig(CFG_WOBBLE_AMPLITUDE, 30);
  SetPatternConfig(CFG_FLIP_X, 1);
}

void oWindXl_o1::SpawnFollowers() {
  const double dir = Head(CFG_DIRECTION, 180);
  const double amplitude = Head(CFG_WOBBLE_AMPLITUDE, 30);
  // The followers' wobbles: against the head, with it, against it.
  const std::vector<double> wobble{-amplitude, amplitude, -amplitude};
  // Starts at the first missing follower, so a count raised later adds only the difference.
  for (int i = static_cast<int>(followers.size()); i < follower_count; ++i) {
    const bool beside = At(follower_pos, i, 1) == 1;
    // A head flying at 180 gives 360, which wraps to 0. The 50 px shift below goes to the right
    // whatever the direction is.
    const double fdir = beside ? Mod360(dir + 180) : dir;
    oObstacle* f = MakeFollower(xstart + (beside ? 50 : 0), ystart, depth + 1,
                                {&oMoveAlongAngle::StaticType(), &oPatrolOrthoAngle::StaticType(),
                                 &oAcceleration::StaticType()});
    f->SetInitTimestamp(init_timestamp);
    f->SetPatternConfig(CFG_WOBBLE_AMPLITUDE, At(wobble, i, 0));
    f->SetPatternConfig(CFG_WOBBLE_PERIOD, Head(CFG_WOBBLE_PERIOD, 2000));
    f->SetPatternConfig(CFG_DIRECTION, fdir);
    // Acceleration must turn together with the direction; left at the head's angle it would brake
    // a gust flying the opposite way.
    f->SetPatternConfig(CFG_ACCEL_DIR, fdir);
    f->SetPatternConfig(CFG_SPEED, Head(CFG_SPEED, 120));
    f->SetPatternConfig(CFG_ANGLE, 0);
    f->SetPatternConfig(CFG_FLIP_X, At(follower_xscale, i, 1));
    f->SetPatternConfig(CFG_SPRITE, Head(CFG_SPRITE, SpriteId(art::kWindGust)));
    f->SetPatternConfig(CFG_ACCEL, Head(CFG_ACCEL, 60));
    // Taken from the head rather than drawn again, so the gusts of one formation share a colour.
    f->SetPatternConfig(CFG_COLOR, Head(CFG_COLOR, 0));
  }
}

// --- Split shots.

void oVerticleOppsite2::OnCreate() {
  oObstacle::OnCreate();
  follower_count = 1;
  InitPattern(&oMoveAlongAngle::StaticType());
  InitPattern(&oAcceleration::StaticType());
  SetPatternConfig(CFG_DIRECTION, 270);
  SetPatternConfig(CFG_SPEED, 30);
  SetPatternConfig(CFG_ANGLE, 90);
  SetPatternConfig(CFG_SPRITE, SpriteId(art::kBullet));
  SetPatternConfig(CFG_ACCEL_DIR, 270);
  SetPatternConfig(CFG_ACCEL, 60);
  SetPatternConfig(CFG_COLOR, static_cast<double>(world().cosmetic_random().IntRange(0, 1)));
}

void oVerticleOppsite2::SpawnFollowers() {
  const double opp = Mod360(Head(CFG_DIRECTION, 270) + 180);
  for (int i = static_cast<int>(followers.size()); i < follower_count; ++i) {
    // Angles run counterclockwise while y grows downwards, hence the minus. A head at 270 has opp
    // = 90, which puts the twin 50 px above the head's start.
    oObstacle* f =
        MakeFollower(xstart + 50 * std::cos(Rad(opp)), ystart - 50 * std::sin(Rad(opp)), depth + 1,
                     {&oMoveAlongAngle::StaticType(), &oAcceleration::StaticType()});
    f->SetInitTimestamp(init_timestamp);
    f->SetPatternConfig(CFG_DIRECTION, opp);
    f->SetPatternConfig(CFG_ACCEL_DIR, opp);
    f->SetPatternConfig(CFG_SPEED, Head(CFG_SPEED, 120));
    // Only the travel is reversed; the twin keeps the head's drawing angle.
    f->SetPatternConfig(CFG_ANGLE, Head(CFG_ANGLE, 0));
    f->SetPatternConfig(CFG_SPRITE, Head(CFG_SPRITE, SpriteId(art::kWarned)));
    f->SetPatternConfig(CFG_ACCEL, Head(CFG_ACCEL, 60));
    f->SetPatternConfig(CFG_COLOR, Head(CFG_COLOR, 0));
  }
}

// --- Delayed copies.

void oRect3::OnCreate() {
  oObstacle::OnCreate();
  follower_count = 2;
  follow_gap = 500;
  b_color = ColorPair{{1, 1, 0}, {1, 0.8, 0}};
  InitPattern(&oMoveAlongAngle::StaticType());
  SetPatternConfig(CFG_DIRECTION, 270);
  SetPatternConfig(CFG_SPEED, 120);
}

void oRect3::SpawnFollowers() {
  // The game clock's time, not the head's own: the copies leave at game
  // times, wherever the owner is then.
  const double now = knet_game_time(world(), init_timestamp);
  for (int i = static_cast<int>(followers.size()); i < follower_count; ++i) {
    const double t = init_timestamp + follow_gap * (i + 1);
    // Start times rise with i, so the first copy not yet due ends the loop and a later early
    // update tries again. With a head started at 10000, the copies are due at 10500 and 11000; at
    // 10700 the first is made and the second waits. The head must still be updating when a copy's
    // time comes.
    if (t >= now) return;
    auto* owner = world().Find<oEnemy>(_owner_enemy_inst);
    const oObject* body = owner ? owner->Body() : nullptr;
    // Without an owner or a body the copy leaves from the head's own start point, with the same
    // offset.
    const double lx = (body ? body->x : xstart) + _offset_x;
    const double ly = (body ? body->y : ystart) + _offset_y;
    auto* f = world().Create<oObstacle>(lx, ly, depth);
    CopyTimeState(this, f);
    f->sprite_index = sprite_index;
    f->mask_index = mask_index;
    f->image_blend = image_blend;
    // Patterns go first and the head's settings second, so the copy ends up with the head's values
    // and not the defaults.
    for (const PatternSlot& p : _pattern_list) f->InitPattern(p.type);
    for (const auto& [key, value] : _pattern_configs) f->SetPatternConfig(key, value);
    // After the settings, whose colour key would pick a pair of the list.
    f->b_color = b_color;
    f->_owner_enemy_inst = _owner_enemy_inst;
    // Stamped with the time it was due, not the time of this frame, so a late frame does not shift
    // its timeline.
    f->SetInitTimestamp(t);
    followers.push_back(f->id());
  }
}

// --- Falling blocks.

const std::vector<ColorPair>& oDropRect::drop_color_list() {
  static const std::vector<ColorPair> list = {color_list()[0], color_list()[1], color_list()[6],
                                              color_list()[7]};
  return list;
}

void oDropRect::OnCreate() {
  oObstacle::OnCreate();
  eng::Random& rng = world().cosmetic_random();
  InitPattern(&oMoveAlongAngle::StaticType());
  // Goes through the override below, so 0 to 3 picks among the block's own four pairs.
  SetPatternConfig(CFG_COLOR, static_cast<double>(rng.IntRange(0, 3)));
  SetPatternConfig(CFG_DIRECTION, 270);
  SetPatternConfig(CFG_SPEED, 120);
  SetPatternConfig(CFG_ANGLE, 90.0 * static_cast<double>(rng.IntRange(0, 3)));
  SetPatternConfig(CFG_FLIP_X, static_cast<double>(rng.IntRange(0, 1)));
  SetPatternConfig(CFG_FLIP_Y, static_cast<double>(rng.IntRange(0, 1)));
  SetPatternConfig(CFG_SPRITE, SpriteId(rng.IntRange(0, 1) ? art::kHazardB : art::kHazardA));
}

void oDropRect::SetPatternConfig(int key, double value) {
  if (key != CFG_COLOR) {
    // Everything but the colour is the base's business; the colour must not reach it, as it would
    // be looked up in the full list. Here 2 means pair 6 of that list.
    oObstacle::SetPatternConfig(key, value);
    return;
  }
  const auto& list = drop_color_list();
  // A value out of range, or NaN, keeps the current colour, and the test also guards the cast. A
  // fraction is cut, so 2.7 selects entry 2.
  if (value >= 0 && value < static_cast<double>(list.size())) {
    color_index = static_cast<int>(value);
    b_color = list[static_cast<std::size_t>(color_index)];
  }
  // Stored as given even when it selected no pair, so reading the key returns what was set.
  _pattern_configs[key] = value;
}

// --- Crosses.

void oCross::OnCreate() {
  oObstacle::OnCreate();
  sprite_index = mask_index = -1;
  image_blend = eng::kBlack;
  visible = false;
  const int bar = art::kHazardA;
  auto* hori = world().Create<oObstacle>(x, y, depth + 10);
  auto* vert = world().Create<oObstacle>(x, y, depth + 10);
  hori->sprite_index = hori->mask_index = bar;
  vert->sprite_index = vert->mask_index = bar;
  // Ids rather than pointers are kept, because a bar can disappear before the centre does.
  rect_hori = hori->id();
  rect_vert = vert->id();
  // Places and scales the bars now, so they do not wait for the first early update.
  UpdateRects();
}

void oCross::OnEarlyUpdate() {
  oObstacle::OnEarlyUpdate();
  // The base moves the centre first, so the bars take this frame's position. Once the centre is
  // destroyed they stay where they were last put.
  if (!_destroyed) UpdateRects();
}

void oCross::UpdateRects() {
  if (auto* hori = world().Find<oObstacle>(rect_hori)) {
    // Each bar is stretched along one axis only: a centre scale of 1 gives the horizontal bar an x
    // scale of 3. Both take the same angle, so the cross turns as one piece.
    hori->image_xscale = image_xscale * init_xscale;
    hori->image_angle = image_angle;
    hori->x = x;
    hori->y = y;
  }
  if (auto* vert = world().Find<oObstacle>(rect_vert)) {
    vert->image_yscale = image_yscale * init_yscale;
    vert->image_angle = image_angle;
    vert->x = x;
    vert->y = y;
  }
}
