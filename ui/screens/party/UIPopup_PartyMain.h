#pragma once
// The party window. Only its entry kinds exist so far: the HUD's party action
// opens it on its party page.
#include <cstdint>

#include "framework/UIWindow.h"

namespace VORN {

class UIPopup_PartyMain : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PartyMain, Arvelin::UIPopup)

 public:
  // The page it opens on: args[0] of Open and Setup.
  enum class ePartyEntryType : int32_t { PARTY_INFO = 0 };
};

}  // namespace VORN
