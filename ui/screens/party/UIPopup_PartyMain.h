#pragma once
// The party window: one of its three entries at a time (the party's members
// and actions, the party's settings, friends).
#include <cstdint>

#include "engine/Ref.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_PartyInfo;
class UIEntry_PartySetting;
class UIEntry_PartyFriend;

class UIPopup_PartyMain : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PartyMain, Arvelin::UIPopup)

 public:
  // The page it opens on: args[0] of Open and Setup.
  enum class ePartyEntryType : int32_t { PARTY_INFO = 0, PARTY_SETTING = 1, PARTY_FRIEND = 2 };

  static void DeclareFields(engine::WidgetFields<UIPopup_PartyMain>& f);
  void Open(engine::AnyArgs args_) override;
  void ShowEntry(ePartyEntryType type);
  void AllDisable();
  Arvelin::UIEntry* GetPartyEntry(ePartyEntryType type) const;

  engine::Ref<UIEntry_PartyInfo> _partyInfo;
  engine::Ref<UIEntry_PartySetting> _partySetting;
  engine::Ref<UIEntry_PartyFriend> _partyFriend;

 protected:
  void Awake() override;
};

}  // namespace VORN
