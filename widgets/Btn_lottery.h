// The duplicate character's two offers: a free redraw for watching an ad,
// and 100 coins instead of the character.
#pragma once

#include <string>

#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

class Btn_lottery_repeat : public oUI, public UiLotteryResultPart {
  ENG_OBJECT(Btn_lottery_repeat, oUI)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // Visible for a duplicate while a character is still locked (a redraw
  // with nothing left to win is no offer); "70%" or "100%".
  void setLotteryResult(int result) override;
  // A longer language's label ("新キャラ！") drawn smaller to stay on the card.
  void AfterRefreshText() override;
  void ShowAD();
  void ShowVideo();
  // The redraw itself: the lottery window with only the redraw button.
  void BtnClickHandler();

  int tag_spr = KVL_NONE;
  bool is_ad = true, is_ad_30 = false;
  int lottery_type = KVL_NONE;
  bool listening_shows = false;

 private:
  void StopListening();
  bool fitting_ = false;
};

class Btn_lottery_to_gold : public oUI, public UiLotteryResultPart {
  ENG_OBJECT(Btn_lottery_to_gold, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  void setLotteryResult(int result) override;
  void set_gold_num(double n);
  // The coins in, once per opening of the character window; then the lobby.
  void Collect();

  double gold_num = 100;
  std::string gold_num_text = "100";
  int lottery_type = KVL_NONE;
};
