/*
 * Plays a visit to the options by presses: the master volume is dragged and checked against the
 * stored option, then the account page signs the player out to the start scene. A caller polls
 * Step, which finds the windows anew and handles one phase per call. The volume is noted before
 * the drag, after it, in the store during the drag and in the store afterwards, so the fields show
 * when the change was saved.
 */
#include "apps/vorn-client/OptionsPresses.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "startup/UIPanel_StartMain.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/options/OptionWindows.h"

namespace vorn::client {

namespace {

VORN::UIPanel_OptionMain* ShownOptions() {
  return VORN::UIManager::HasOpenWindow<VORN::UIPanel_OptionMain>() ? VORN::UIManager::GetWindow<VORN::UIPanel_OptionMain>()
                                                                    : nullptr;
}

// The master volume held in the option data, or -1 while there is no data manager.
int32_t StoredMasterVolume() {
  VORN::DataManager* dm = VORN::DataManager::inst();
  return dm ? dm->OptionData().GetSliderOptionValue(VORN::eOptionSoundSlider::SOUND_SLIDER_MASTER) : -1;
}

int32_t Whole(float value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

bool OptionsPresses::Step(double now) {
  using Menu = VORN::runmain::eMenuButton;
  VORN::UIPanel_OptionMain* options = ShownOptions();
  VORN::UIEntry_OptionBackGround* sound = options ? options->_entryOptionBackGround.Get() : nullptr;
  Arvelin::UISlider* master = sound ? sound->_sldProperty[0].Get() : nullptr;
  switch (phase) {
    case 0: {  // the field standing: the drop menu's options button
      waited = "the options from the field menu";
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (options) {
        Next(now);
      } else if (FieldSettled() && hud) {
        Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::OptionMain : Menu::DropMenuOpen), now);
      }
      return false;
    }
    case 1:  // the sound and graphics page, then its sound tab
      waited = "the options' sound tab";
      if (!options) return false;
      // One press per look: first the page, then the tab inside it, and the volume is read once
      // the slider is live.
      if (!Live(sound)) {
        Tapped(options->_tglTitleBackGround.Get(), now);
      } else if (!Live(master)) {
        Tapped(sound->_tglTabSound.Get(), now);
      } else {
        volumeBefore = Whole(master->value());
        Next(now);
      }
      return false;
    case 2: {  // a touch drags the master volume toward the left
      waited = "the master volume's slider dragged";
      if (!Live(master) || TooSoon(now, master)) return false;
      // The drag does not go through Tapped, so the press is noted here by hand for the TooSoon
      // check on later looks.
      pressedAt = now;
      pressedOn = master;
      // The drag runs level from the slider's centre, 120 to the left: from (500, 300) to (380,
      // 300).
      const engine::Vector2 from = engine::UITestDriver::ScreenCenter(master->gameObject());
      const engine::Vector2 to = from + engine::Vector2(-120, 0);
      // The finger reaches the slider as a pointer and the field's input as a touch.
      engine::input::InputScript().TouchBegin(0, from).Wait(0.2).TouchMove(0, to).Wait(0.2).TouchEnd(0, to);
      engine::UITestDriver::Drag(from, to);
      // If the rounded value has not moved, the phase stays and a later look drags again. The
      // store is read in the same look, for comparison with what it holds after the touch.
      if (Whole(master->value()) != volumeBefore) {
        volumeAfter = Whole(master->value());
        storedDuringDrag = StoredMasterVolume();
        Next(now);
      }
      return false;
    }
    case 3:  // the touch ended: what the options hold
      waited = "the master volume stored at the end of the touch";
      // Read on each look until it equals the dragged value; a drag from 80 to 35 waits here for a
      // stored 35.
      volumeStored = StoredMasterVolume();
      if (volumeStored == volumeAfter) Next(now);
      return false;
    case 4:  // the account page
      waited = "the options' account page";
      if (!options) return false;
      if (Live(options->_entryOptionAccount.Get())) {
        Next(now);
        return false;
      }
      Tapped(options->_tglTitleAccount.Get(), now);
      return false;
    case 5:  // sign out
      waited = "the sign-out question";
      if (!options || !options->_entryOptionAccount) return false;
      // The open question is tested before the button, so sign out is not pressed again beneath
      // it.
      if (VORN::UIManager::HasOpenWindow<VORN::UIPopup_Common>()) {
        Next(now);
        return false;
      }
      Tapped(options->_entryOptionAccount->_btnLogOut.Get(), now);
      return false;
    case 6: {  // agreed to
      waited = "the sign-out agreed to";
      auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
      if (!dialog || !dialog->IsShow()) {
        // A closed question is not enough: the options must have closed too before the sign-out
        // counts as under way.
        if (!options) Next(now);
        return false;
      }
      Tapped(dialog->BtnConfirm(), now);
      return false;
    }
    case 7: {  // the start scene
      waited = "the start scene after the sign-out";
      auto* start = VORN::UIManager::GetWindow<VORN::UIPanel_StartMain>();
      if (!start || !start->IsShow()) return false;
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
