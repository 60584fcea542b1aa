// The auto-extract popup: extraction on or off and the thirteen kinds it
// applies to, sent to the game server every time the popup closes.
#include "messages/common/ContentRecords_records.h"
#include "engine/OpenShape.h"
#include "messages/common/ItemFlags.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/options/OptionParts.h"
#include "ui/screens/options/OptionWindows.h"

namespace VORN {

namespace option_extract_types {
// Edits the player's auto-extract settings on a working copy held as a bit mask, where bit k
// stands for kind k. Open loads the on/off state and the mask from the inventory data, the toggle
// listeners installed by Awake change only the copy, and Close turns it back into a list and sends
// it. Turning extraction off greys and clears the thirteen toggles on screen but leaves the mask
// alone, so turning it on again can restore them. Listeners do nothing until Open has set the
// ready flag.
VORN_REGISTER_TYPE(UIPopup_OptionExtract)
}  // namespace option_extract_types

void UIPopup_OptionExtract::DeclareFields(engine::WidgetFields<UIPopup_OptionExtract>& f) {
  using P = UIPopup_OptionExtract;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_use/_tglAutoExtractUse", &P::_tglAutoExtractUse);
  f.Field("_use/_tglAutoExtractNotUse", &P::_tglAutoExtractNotUse);
  f.Field("_options/_tglWeapon", &P::_tglWeapon);
  f.Field("_options/_tglArmor", &P::_tglArmor);
  f.Field("_options/_tglBelt", &P::_tglBelt);
  f.Field("_options/_tglGlove", &P::_tglGlove);
  f.Field("_options/_tglShoes", &P::_tglShoes);
  f.Field("_options/_tglNecklace", &P::_tglNecklace);
  f.Field("_options/_tglEarRing", &P::_tglEarRing);
  f.Field("_options/_tglRing", &P::_tglRing);
  f.Field("_options/_tglArtifact", &P::_tglArtifact);
  f.Field("_options/_tglNormal", &P::_tglNormal);
  f.Field("_options/_tglMagic", &P::_tglMagic);
  f.Field("_options/_tglRare", &P::_tglRare);
  f.Field("_options/_tglCollection", &P::_tglCollection);
}

// Kinds count from 1, so WEAPON is entry 0 and COLLECTION entry 12. The order here ties each
// widget to its bit in the mask; swapping two entries would save one kind's choice under the
// other. Null comes back for a number outside the range and for a widget that isn't bound, so
// callers check the result.
Arvelin::UIToggle* UIPopup_OptionExtract::OptionToggle(int32_t option) const {
  // By the message-side index: WEAPON 1, EARRING 2, ... COLLECTION 13.
  const engine::Ref<Arvelin::UIToggle>* byIndex[kOptions] = {
      &_tglWeapon, &_tglEarRing, &_tglNecklace, &_tglRing, &_tglArtifact, &_tglArmor,     &_tglBelt,
      &_tglGlove,  &_tglShoes,   &_tglNormal,   &_tglMagic, &_tglRare,    &_tglCollection};
  if (option < 1 || option > kOptions) return nullptr;
  return byIndex[option - 1]->Get();
}

void UIPopup_OptionExtract::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_OptionExtract> self(this);
  options::BindClick(_btnClose, [] { UIManager::CloseWindow<UIPopup_OptionExtract>(false); });
  options::BindToggle(_tglAutoExtractUse, [self](bool) {
    if (!self || !self->_isTglReady) return;
    self->_isExtractActive = true;
    // Repaints from the mask, because the switch to off has cleared what the toggles show.
    for (int32_t k = 1; k <= kOptions; ++k) self->SetToggles(k);
    self->AllTogglesActive(true);
  });
  options::BindToggle(_tglAutoExtractNotUse, [self](bool) {
    if (!self || !self->_isTglReady) return;
    self->_isExtractActive = false;
    self->AllTogglesActive(false);
  });
  for (int32_t k = 1; k <= kOptions; ++k) {
    Arvelin::UIToggle* toggle = OptionToggle(k);
    if (!toggle) continue;
    // Bit 0 stays unused: WEAPON has 1 << 1 = 2 and COLLECTION 1 << 13 = 8192. SetToggles tests
    // the same bits.
    const uint32_t bit = 1u << k;
    toggle->onValueChanged().AddListener([self, bit](bool on) {
      if (!self || !self->_isTglReady) return;
      // With weapon and earring chosen the mask is 2 | 4 = 6; switching earring off gives 6 & ~4 =
      // 2.
      self->_autoExtractOptionValue = on ? (self->_autoExtractOptionValue | bit) : (self->_autoExtractOptionValue & ~bit);
    });
  }
}

VORN_OPEN_SHAPE(UIPopup_OptionExtract, Args<>)
void UIPopup_OptionExtract::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  _extractOptions.clear();
  DataManager* dm = DataManager::inst();
  _isExtractActive = dm && dm->inventoryData().IsActiveAutoExtract();
  // The mask is loaded even when extraction is off, so the stored kinds reappear once the player
  // turns it on. Without a DataManager it starts at 0.
  _autoExtractOptionValue =
      dm ? NetPacket::AutoExtractOptionBits(NetPacket::NetList<bool>(dm->inventoryData().AutoExtractOptions())) : 0u;
  if (_isExtractActive) {
    if (_tglAutoExtractUse) _tglAutoExtractUse->SetIsOnWithoutNotify(true);
    AllTogglesActive(true);
    for (int32_t k = 1; k <= kOptions; ++k) SetToggles(k);
  } else {
    if (_tglAutoExtractNotUse) _tglAutoExtractNotUse->SetIsOnWithoutNotify(true);
    AllTogglesActive(false);
  }
  _isTglReady = true;
}

// Changes the view and never the mask. The silent setter matters here: a notified change to off
// would run each listener and erase that kind's bit.
void UIPopup_OptionExtract::AllTogglesActive(bool active) {
  for (int32_t k = 1; k <= kOptions; ++k) {
    Arvelin::UIToggle* toggle = OptionToggle(k);
    if (!toggle) continue;
    toggle->SetInteractable(active);
    // Off on show only: the working set keeps the choices for the way back.
    if (!active) toggle->SetIsOnWithoutNotify(false);
  }
}

void UIPopup_OptionExtract::SetToggles(int32_t option) {
  if (Arvelin::UIToggle* toggle = OptionToggle(option))
    toggle->SetIsOnWithoutNotify((_autoExtractOptionValue & (1u << option)) != 0);
}

// Without a DataManager the list is still built, but nothing is sent.
void UIPopup_OptionExtract::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  // Sent on every close, changed or not, with the choices kept while off.
  const NetPacket::NetList<bool> options = NetPacket::AutoExtractOptions(_autoExtractOptionValue);
  _extractOptions = options.ToVector();
  auto info = std::make_shared<NetPacket::sNetAutoExtractT>();
  info->Active = _isExtractActive;
  info->Options = options;
  if (DataManager* dm = DataManager::inst()) dm->SendPkt_AutoExtractOption(std::move(info));
}

}  // namespace VORN
