/*
 * Checks what the desktop extension does in place of a phone's services. DesktopExtWorld installs
 * it in a world; a scan result then travels as an asynchronous social event to oSocialRecorder
 * when a frame runs, while sharing and the exit prompt end up in the world's log.
 */
#include "services/desktop_extension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/kvl_extension.h"
#include "services_world.h"

namespace {

// Keeps the social results that reach it.
class oSocialRecorder : public eng::Instance {
  ENG_OBJECT(oSocialRecorder, eng::Instance)
 public:
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override {
    if (kind == eng::AsyncKind::kSocial) results.push_back(data);
  }
  std::vector<eng::Value> results;
};

struct DesktopExtWorld : ServicesWorld {
  DesktopExtWorld() { SetKvlExtension(world, ext); }
  // Built from world, which the base class has already constructed by then.
  std::shared_ptr<DesktopKvlExtension> ext = std::make_shared<DesktopKvlExtension>(world);
};

TEST(DesktopExtension, TheScannerHandsOverTheDriversTextOnce) {
  DesktopExtWorld w;
  // Must exist before the frame that delivers the event, or the result would go unheard.
  auto* rec = w.world.Create<oSocialRecorder>();
  kvl_init_scan();  // no text: the desktop has no camera
  w.world.RunFrame();
  EXPECT_TRUE(rec->results.empty());
  w.ext->SetScanText("kvl-ruq://127.0.0.2/team=1");
  kvl_init_scan();
  EXPECT_TRUE(rec->results.empty());  // it arrives later, as a scan would
  w.world.RunFrame();
  kvl_init_scan();
  w.world.RunFrame();
  // The second scan found no text, because the first had used it up.
  ASSERT_EQ(rec->results.size(), 1u);
  EXPECT_EQ(rec->results[0].Get("type").AsText(), "kvl_qr_scan");
  EXPECT_EQ(rec->results[0].Get("result").AsText(), "kvl-ruq://127.0.0.2/team=1");
}

TEST(DesktopExtension, ShareAndTheExitPromptAreLogLines) {
  DesktopExtWorld w;
  kvl_share_text("Share", "https://example.org/ruq\n");
  kvl_prompt_exit_game();
  // The newline in the shared text is logged as \x0A, which keeps the entry on one line.
  EXPECT_TRUE(w.world.log().Contains("kvl_share_text ::: Share ::: https://example.org/ruq\\x0A"));
  EXPECT_TRUE(w.world.log().Contains("kvl_prompt_exit_game"));
  // The locks and the consent form are not there to do anything.
  kvl_acquire_wifi_lock();
  kvl_multicast_acquire();
  kvl_multicast_release();
  kvl_release_wifi_lock();
  kvl_ump_update_consent_info();
  kvl_ump_load_consent_form();
  kvl_ump_show_consent_form();
  EXPECT_FALSE(kvl_ump_is_consent_form_available());
  EXPECT_FALSE(kvl_ump_is_consent_form_loaded());
  EXPECT_EQ(kvl_ump_get_consent_status(), 0);
  EXPECT_EQ(kvl_ump_get_consent_type(), 0);
}

}  // namespace
