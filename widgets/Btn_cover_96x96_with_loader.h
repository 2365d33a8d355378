// The lobby's and character page's 96 x 96 message card.
#pragma once

#include "widgets/oMsg_card_host.h"

class Btn_cover_96x96_with_loader : public oMsg_card_host {
  ENG_OBJECT(Btn_cover_96x96_with_loader, oMsg_card_host)
 public:
  void OnCreate() override;
  const CardLayout* get_layout_object(int layout_id) const override;
  // The card is small: its text, picture and number are fitted together
  // after every layout and text refresh.
  void AfterRefreshText() override;

 protected:
  void AfterLayoutCreate() override;

 private:
  // Fits the pieces; a text that leaves the picture too little room is
  // drawn smaller, a step at a time.
  void Fit();
  bool fitting_ = false;
};
