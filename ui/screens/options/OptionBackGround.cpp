// The graphics and sound page: two bit sets of graphics choices (five rows
// linked to a quality preset), the mute flags, six volume sliders and the
// voice language.
#include <bit>
#include <cmath>

#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "ui/screens/options/OptionParts.h"
#include "ui/screens/options/OptionWindows.h"

namespace VORN {

namespace option_background_types {
VORN_REGISTER_TYPE(UIEntry_OptionBackGround)
}  // namespace option_background_types

namespace {

// Set 1 keeps the quality choice in bits 3 to 7: 8 is USER and 16, 32, 64 and 128 are presets 0 to
// 3. PresetCheck clears this whole mask before it writes one value, so two quality values cannot
// stand together after it.
constexpr int32_t kBgQualityBits = 8 | 16 | 32 | 64 | 128;

// The linked rows' values at preset level k (0 LOW .. 3 BEST).
constexpr int32_t BgResolutionAt(int32_t k) { return 256 << k; }
// Texture sits directly above resolution in set 1: bits 8 to 11 hold 256 to 2048 and bits 12 to 15
// hold 4096 to 32768. The range tests further down rely on this layout.
constexpr int32_t BgTextureAt(int32_t k) { return 4096 << k; }
// Effect, shadow and frame belong to set 2, so 16 to 128 means a shadow there but a preset in set
// 1. A bare value says nothing until its set is known.
constexpr int32_t BgEffectAt(int32_t k) { return 1 << k; }
constexpr int32_t BgShadowAt(int32_t k) { return 16 << k; }
constexpr int32_t BgFrameAt(int32_t k) { return 256 << k; }
constexpr int32_t BgQualityAt(int32_t k) { return 16 << k; }

// Turns a single-bit value into its toggle index, for example 64 into 6. With several bits set the
// lowest one counts, and zero gives 32, so callers check the range before indexing.
int32_t BgBitIndex(int32_t v) { return std::countr_zero(static_cast<uint32_t>(v)); }

// Each volume channel: its slider, mixer parameter (none for notices), mute
// bit and the sources the mute silences; element i is slider i and mute
// toggle i.
struct BgChannel {
  eOptionSoundSlider slider;
  const char* parameter;
  int32_t muteBit;
  // An initializer_list does not own its elements. These lists live as long as the static table,
  // and a copied BgChannel still points into it.
  std::initializer_list<eStateAudioSource> sources;
};
// Row order matters: ApplySoundMuteValue finds the row from the mute bit's index, so row i must
// carry muteBit 1 << i. The table also needs a row for every index below kSliders.
const BgChannel kBgChannels[] = {
    {eOptionSoundSlider::SOUND_SLIDER_MASTER, "masterVolume", 1,
     {eStateAudioSource::Bgm, eStateAudioSource::Se, eStateAudioSource::BattleSe, eStateAudioSource::Voice}},
    {eOptionSoundSlider::SOUND_SLIDER_BGM, "bgmVolume", 2, {eStateAudioSource::Bgm}},
    {eOptionSoundSlider::SOUND_SLIDER_SE, "seVolume", 4, {eStateAudioSource::Se}},
    {eOptionSoundSlider::SOUND_SLIDER_BATTLE_SE, "seBattleVolume", 8, {eStateAudioSource::BattleSe}},
    {eOptionSoundSlider::SOUND_SLIDER_NOTIFY, nullptr, 16, {}},
    {eOptionSoundSlider::SOUND_SLIDER_VOICE, "voiceVolume", 32, {eStateAudioSource::Voice}},
};

// Null while there is no data manager or no sound service, so each use tests the result and the
// page still works without sound.
IStateSound* BgSound() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->Services().sound : nullptr;
}

// Does nothing for the notice channel, whose parameter is null.
void BgSetMixer(const BgChannel& c, float decibels) {
  if (IStateSound* sound = BgSound(); sound && c.parameter) sound->SetMixerFloat(c.parameter, decibels);
}

void BgMuteSources(const BgChannel& c, bool mute) {
  if (IStateSound* sound = BgSound())
    for (eStateAudioSource s : c.sources) sound->SetMute(s, mute);
}

}  // namespace

void UIEntry_OptionBackGround::DeclareFields(engine::WidgetFields<UIEntry_OptionBackGround>& f) {
  using E = UIEntry_OptionBackGround;
  f.Field("_tglTabGraphic", &E::_tglTabGraphic);
  f.Field("_tglTabSound", &E::_tglTabSound);
  f.Field("_tfGraphic", &E::_tfGraphic);
  f.Field("_tfSound", &E::_tfSound);
  f.Field("_tfGraphic/_txtUISizeStep1", &E::_txtUISizeStep1);
  f.Field("_tfGraphic/_txtUISizeStep2", &E::_txtUISizeStep2);
  f.Field("_tfGraphic/_txtUISizeStep3", &E::_txtUISizeStep3);
  f.Field("_tfGraphic/_tglGraphicProperty1", &E::_tglGraphicProperty1);
  f.Field("_tfGraphic/_tglGraphicProperty2", &E::_tglGraphicProperty2);
  f.Field("_tfSound/_sldProperty", &E::_sldProperty);
  f.Field("_tfSound/_txtProperty", &E::_txtProperty);
  f.Field("_tfSound/_btnProperty", &E::_btnProperty);
  f.Field("_tfSound/_tglProperty", &E::_tglProperty);
  f.Field("_tfSound/_voiceLanguageRoot", &E::_voiceLanguageRoot);
  f.Field("_tfSound/_voiceLanguageRoot/_tglVoiceLanguage", &E::_tglVoiceLanguage);
}

// Wires every control once. The toggle and slider handlers stay idle until Setup has raised
// _isTglReady, so a change made while the page is being built cannot overwrite stored options.
void UIEntry_OptionBackGround::Awake() {
  Arvelin::UIEntry::Awake();
  // Each of the six rows starts at 0, meaning no bit remembered, so clearing a row's old value
  // from a flag set removes nothing at first.
  for (int32_t r = 0; r <= 5; ++r) _onGraphicTglDic.Set(static_cast<eGraphicTglOn>(r), 0);
  engine::Ref<UIEntry_OptionBackGround> self(this);
  auto ready = [self] { return self && self->_isTglReady; };
  options::BindToggle(_tglTabGraphic, [self, ready](bool on) {
    // The off event of the tab being left is ignored; the tab going on switches both parts by
    // itself.
    if (!ready() || !on) return;
    options::ShowPart(self->_tfGraphic, true);
    options::ShowPart(self->_tfSound, false);
    self->SetUIGraphic();
  });
  options::BindToggle(_tglTabSound, [self, ready](bool on) {
    if (!ready() || !on) return;
    options::ShowPart(self->_tfGraphic, false);
    options::ShowPart(self->_tfSound, true);
    self->SetUISound();
  });
  // Toggle i stands for bit 1 << i, so toggle 6 passes 64. Reordering the widgets would change the
  // meaning of flags already stored.
  for (size_t i = 0; i < kGraphic1; ++i)
    options::BindToggle(_tglGraphicProperty1[i], [self, ready, i](bool on) {
      if (ready()) self->ApplyGraphicValue_1(on, 1 << i);
    });
  for (size_t i = 0; i < kGraphic2; ++i)
    options::BindToggle(_tglGraphicProperty2[i], [self, ready, i](bool on) {
      if (ready()) self->ApplyGraphicValue_2(on, 1 << i);
    });
  for (size_t i = 0; i < kSliders; ++i) {
    if (_sldProperty[i])
      _sldProperty[i]->onValueChanged().AddListener([self, ready, i](float v) {
        if (ready()) self->ControlSlider(static_cast<int32_t>(i), v);
      });
    options::BindToggle(_tglProperty[i], [self, ready, i](bool on) {
      if (ready()) self->ApplySoundMuteValue(on, 1 << i);
    });
  }
  // Two buttons per slider: button 2i lowers slider i and button 2i + 1 raises it.
  for (size_t b = 0; b < kSliders * 2; ++b)
    options::BindClick(_btnProperty[b], [self, b] {
      if (self) self->ClickVolume(static_cast<int32_t>(b));
    });
  for (size_t n = 0; n < kVoices; ++n)
    options::BindToggle(_tglVoiceLanguage[n], [self, ready, n](bool on) {
      if (ready()) self->OnChangeLanguageVoice(on, static_cast<int32_t>(n));
    });
  // A drag is applied live and stored when the touch ends.
  _sliderConfig = EventManager::OnEventAsObservable(eEventType::OPTION_SET_SLDER_CONFIG).Subscribe([self](const auto&) {
    // NONE means no slider has moved since Setup, so there is no pending value to store. An
    // inactive page must not answer either, because the event is not tied to this page.
    if (!self || !self->isActiveAndEnabled() || self->_soundSlider == eOptionSoundSlider::NONE) return;
    if (cOptionData* o = options::Model()) o->SetSliderOptionValue(self->_soundSlider, self->_soundValue);
  });
}

void UIEntry_OptionBackGround::OnDestroy() {
  _sliderConfig.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// The single bit this row last took, or 0 when it has none.
int32_t UIEntry_OptionBackGround::GraphicRow(eGraphicTglOn row) const {
  int32_t v = 0;
  _onGraphicTglDic.TryGetValue(row, v);
  return v;
}

// The reverse of the 1 << i used in Awake. It gives null for a value beyond the toggles, so
// callers test the result.
Arvelin::UIToggle* UIEntry_OptionBackGround::GetToggle(eOptionGraphic_1 value) const {
  const int32_t i = BgBitIndex(static_cast<int32_t>(value));
  return i < static_cast<int32_t>(kGraphic1) ? _tglGraphicProperty1[i].Get() : nullptr;
}

Arvelin::UIToggle* UIEntry_OptionBackGround::GetToggle(eOptionGraphic_2 value) const {
  const int32_t i = BgBitIndex(static_cast<int32_t>(value));
  return i < static_cast<int32_t>(kGraphic2) ? _tglGraphicProperty2[i].Get() : nullptr;
}

// Loads the three flag sets first, because SetUIGraphic draws from them. Only the graphics part is
// filled here; the sound part is filled when its tab goes on. Without a model the flags keep the
// values they had.
void UIEntry_OptionBackGround::Setup(const engine::AnyArgs&) {
  if (_tglTabGraphic) _tglTabGraphic->SetIsOnWithoutNotify(true);
  options::ShowPart(_tfGraphic, true);
  options::ShowPart(_tfSound, false);
  if (cOptionData* o = options::Model()) {
    _graphicFlag_1 = o->GetOptionConfigCategory(eOptionCategory::GRAPHIC_1);
    _graphicFlag_2 = o->GetOptionConfigCategory(eOptionCategory::GRAPHIC_2);
    _soundMuteFlag = o->GetOptionConfigCategory(eOptionCategory::SOUND);
  }
  SetUIGraphic();
  _soundSlider = eOptionSoundSlider::NONE;
  if (SystemSettingDocument::USE_SOUND_LANGUAGE()) {
    options::ShowPart(_voiceLanguageRoot, true);
    SetVoiceLanguageUI();
  } else {
    options::ShowPart(_voiceLanguageRoot, false);
  }
  // Raised after the widgets show the loaded state; from here on a change counts as the user's and
  // is stored.
  _isTglReady = true;
  if (auto* bus = EventManager::inst()) bus->OnOptionTouchControlActive(true);
}

// Shows the set bits and rebuilds the row memory from them. Set 1 at 4368 (16 + 256 + 4096) gives
// quality 16, resolution 256 and texture 4096. Bits 1, 2 and 4 of set 1 belong to no row.
void UIEntry_OptionBackGround::SetUIGraphic() {
  options::SetText(_txtUISizeStep1.Get(), options::L("UI_OPTION_ENVIRONMENT_GRAPHICS_UI_SIZE_BUTTON_01", 1));
  options::SetText(_txtUISizeStep2.Get(), options::L("UI_OPTION_ENVIRONMENT_GRAPHICS_UI_SIZE_BUTTON_01", 2));
  options::SetText(_txtUISizeStep3.Get(), options::L("UI_OPTION_ENVIRONMENT_GRAPHICS_UI_SIZE_BUTTON_01", 3));
  for (size_t i = 0; i < kGraphic1; ++i) {
    const int32_t bit = 1 << i;
    if (!(_graphicFlag_1 & bit)) continue;
    // Set without notifying, because the handler would apply and store a choice that was just
    // loaded.
    if (_tglGraphicProperty1[i]) _tglGraphicProperty1[i]->SetIsOnWithoutNotify(true);
    if (bit & kBgQualityBits) _onGraphicTglDic.Set(eGraphicTglOn::QUALITY, bit);
    if (bit >= 256 && bit <= 2048) _onGraphicTglDic.Set(eGraphicTglOn::RESOLUTION, bit);
    if (bit >= 4096) _onGraphicTglDic.Set(eGraphicTglOn::TEXTURE, bit);
  }
  for (size_t i = 0; i < kGraphic2; ++i) {
    const int32_t bit = 1 << i;
    if (!(_graphicFlag_2 & bit)) continue;
    if (_tglGraphicProperty2[i]) _tglGraphicProperty2[i]->SetIsOnWithoutNotify(true);
    if (i <= 3) _onGraphicTglDic.Set(eGraphicTglOn::EFFECT, bit);
    else if (i <= 7) _onGraphicTglDic.Set(eGraphicTglOn::SHADOW, bit);
    else if (i <= 11) _onGraphicTglDic.Set(eGraphicTglOn::FRAME, bit);
  }
  options::InitColours(_graphicZiredTgl1);
  options::InitColours(_graphicZiredTgl2);
}

void UIEntry_OptionBackGround::StoreBoth() {
  cOptionData* o = options::Model();
  if (!o) return;
  o->SetConfigDataCategory(eOptionCategory::GRAPHIC_1, _graphicFlag_1);
  o->SetConfigDataCategory(eOptionCategory::GRAPHIC_2, _graphicFlag_2);
}

// Takes k from 0 to 3. For k = 2 the values are resolution 1024, texture 16384, effect 4, shadow
// 64, frame 1024 and quality 64. The quality bit in set 1 is left to the caller, which has already
// set it.
void UIEntry_OptionBackGround::SelectPreset(int32_t k) {
  // The linked toggles move silently; otherwise each would run its own handler and check the
  // preset while the rows are half changed.
  for (int32_t v : {BgResolutionAt(k), BgTextureAt(k)})
    if (auto* t = GetToggle(static_cast<eOptionGraphic_1>(v))) t->SetIsOnWithoutNotify(true);
  for (int32_t v : {BgEffectAt(k), BgShadowAt(k), BgFrameAt(k)})
    if (auto* t = GetToggle(static_cast<eOptionGraphic_2>(v))) t->SetIsOnWithoutNotify(true);
  // The old bits come from the row memory, so this must run before the rows are set below. Going
  // from preset 0 to 2 clears 256 and 4096, then adds 1024 and 16384.
  _graphicFlag_1 &= ~(GraphicRow(eGraphicTglOn::RESOLUTION) | GraphicRow(eGraphicTglOn::TEXTURE));
  _graphicFlag_1 |= BgResolutionAt(k) | BgTextureAt(k);
  _graphicFlag_2 &= ~(GraphicRow(eGraphicTglOn::EFFECT) | GraphicRow(eGraphicTglOn::SHADOW) | GraphicRow(eGraphicTglOn::FRAME));
  _graphicFlag_2 |= BgEffectAt(k) | BgShadowAt(k) | BgFrameAt(k);
  _onGraphicTglDic.Set(eGraphicTglOn::QUALITY, BgQualityAt(k));
  _onGraphicTglDic.Set(eGraphicTglOn::RESOLUTION, BgResolutionAt(k));
  _onGraphicTglDic.Set(eGraphicTglOn::TEXTURE, BgTextureAt(k));
  _onGraphicTglDic.Set(eGraphicTglOn::EFFECT, BgEffectAt(k));
  _onGraphicTglDic.Set(eGraphicTglOn::SHADOW, BgShadowAt(k));
  _onGraphicTglDic.Set(eGraphicTglOn::FRAME, BgFrameAt(k));
  if (cOptionData* o = options::Model()) {
    o->SetGraphicOption01(static_cast<eOptionGraphic_1>(BgResolutionAt(k)), false);
    o->SetGraphicOption01(static_cast<eOptionGraphic_1>(BgTextureAt(k)), false);
    o->SetGraphicOption02(static_cast<eOptionGraphic_2>(BgFrameAt(k)));
  }
  StoreBoth();
}

// After a linked row changed: the preset whose five values all stand, else USER.
void UIEntry_OptionBackGround::PresetCheck() {
  // Starts at USER and is replaced only by a complete preset. Set 1 with 512 and 8192 and set 2
  // with 2, 32 and 512 give k = 1, quality 32; with shadow 64 in place of 32 no preset is complete
  // and 8 stays.
  int32_t quality = 8;
  for (int32_t k = 0; k <= 3; ++k) {
    const bool all = (_graphicFlag_1 & BgResolutionAt(k)) && (_graphicFlag_1 & BgTextureAt(k)) &&
                     (_graphicFlag_2 & BgEffectAt(k)) && (_graphicFlag_2 & BgShadowAt(k)) && (_graphicFlag_2 & BgFrameAt(k));
    if (all) quality = BgQualityAt(k);
  }
  if (auto* t = GetToggle(static_cast<eOptionGraphic_1>(quality))) t->SetIsOnWithoutNotify(true);
  // Changes set 1 even when the row that changed is in set 2, and stores nothing; the caller must
  // store set 1 afterwards.
  _graphicFlag_1 = (_graphicFlag_1 & ~kBgQualityBits) | quality;
}

// A quality value: USER only marks the row; a preset sets its five linked
// rows and applies and stores both sets. True when both were stored.
bool UIEntry_OptionBackGround::IsLinkedGraphicUI(int32_t v) {
  if (v == 8) {
    _onGraphicTglDic.Set(eGraphicTglOn::QUALITY, 8);
    return false;
  }
  if (v < 16 || v > 128) return false;
  // Preset bits start at bit 4, so 16 becomes level 0 and 64 (bit 6) becomes level 2.
  SelectPreset(BgBitIndex(v) - 4);
  return true;
}

// A resolution or texture value: its row takes it, then the preset check.
void UIEntry_OptionBackGround::CheckSetGraphicOne(eOptionGraphic_1 value) {
  const int32_t v = static_cast<int32_t>(value);
  // Quality values and the three lowest bits stop here, so picking a preset does not run the check
  // again.
  if (v < 256) return;
  _onGraphicTglDic.Set(v >= 4096 ? eGraphicTglOn::TEXTURE : eGraphicTglOn::RESOLUTION, v);
  PresetCheck();
}

// An effect, shadow or frame value: its row takes it, then the preset check.
void UIEntry_OptionBackGround::CheckSetGraphicOne(eOptionGraphic_2 value) {
  const int32_t v = static_cast<int32_t>(value);
  // Only bits 0 to 11 of set 2 belong to linked rows; a higher bit does not affect the preset.
  if (v > 2048) return;
  const int32_t i = BgBitIndex(v);
  _onGraphicTglDic.Set(i <= 3 ? eGraphicTglOn::EFFECT : i <= 7 ? eGraphicTglOn::SHADOW : eGraphicTglOn::FRAME, v);
  PresetCheck();
}

// A preset going off takes its five linked values with it.
void UIEntry_OptionBackGround::CheckDeleteGraphicOne(int32_t v) {
  // USER (8) has no linked values, so turning it off removes nothing more. For 32 the level is 1:
  // set 1 loses 512 and 8192, set 2 loses 2, 32 and 512.
  if (v < 16 || v > 128) return;
  const int32_t k = BgBitIndex(v) - 4;
  _graphicFlag_1 &= ~(BgResolutionAt(k) | BgTextureAt(k));
  _graphicFlag_2 &= ~(BgEffectAt(k) | BgShadowAt(k) | BgFrameAt(k));
}

void UIEntry_OptionBackGround::ApplyGraphicValue_1(bool on, int32_t v) {
  cOptionData* o = options::Model();
  if (!on) {
    _graphicFlag_1 &= ~v;
    CheckDeleteGraphicOne(v);
    // Both sets are stored because dropping a preset can also clear bits in set 2.
    StoreBoth();
    return;
  }
  // The bit goes in first, since a preset stores both sets inside IsLinkedGraphicUI and its own
  // quality bit must be among them.
  _graphicFlag_1 |= v;
  const bool storedBoth = IsLinkedGraphicUI(v);
  CheckSetGraphicOne(static_cast<eOptionGraphic_1>(v));
  // Comes after the preset check, so a quality bit changed by a new resolution or texture is
  // stored with it. A preset has already stored both sets.
  if (!storedBoth && o) o->SetConfigDataCategory(eOptionCategory::GRAPHIC_1, _graphicFlag_1);
  if (o) o->SetGraphicOption01(static_cast<eOptionGraphic_1>(v), false);
}

void UIEntry_OptionBackGround::ApplyGraphicValue_2(bool on, int32_t v) {
  cOptionData* o = options::Model();
  if (!on) {
    _graphicFlag_2 &= ~v;
    // Only set 2 has changed on this path, so set 1 is not written.
    if (o) o->SetConfigDataCategory(eOptionCategory::GRAPHIC_2, _graphicFlag_2);
    return;
  }
  _graphicFlag_2 |= v;
  CheckSetGraphicOne(static_cast<eOptionGraphic_2>(v));
  // Set 1 is stored as well, because the preset check may have moved its quality bit.
  StoreBoth();
  if (o) o->SetGraphicOption02(static_cast<eOptionGraphic_2>(v));
}

void UIEntry_OptionBackGround::SetVoiceLanguageUI() {
  const cOptionData* o = options::Model();
  // The language's numeric value is also its toggle index; without a model the first toggle is
  // shown.
  const int32_t chosen = o ? static_cast<int32_t>(o->SoundLanguage()) : 0;
  for (size_t n = 0; n < kVoices; ++n)
    if (_tglVoiceLanguage[n]) _tglVoiceLanguage[n]->SetIsOnWithoutNotify(static_cast<int32_t>(n) == chosen);
}

void UIEntry_OptionBackGround::SetUISound() {
  for (size_t i = 0; i < kSliders; ++i)
    if ((_soundMuteFlag & (1 << i)) && _tglProperty[i]) _tglProperty[i]->SetIsOnWithoutNotify(true);
  const cOptionData* o = options::Model();
  for (size_t i = 0; i < kSliders; ++i) {
    const int32_t v = o ? o->GetSliderOptionValue(kBgChannels[i].slider) : 0;
    // A changed value runs the slider's handler, which applies it.
    if (_sldProperty[i]) _sldProperty[i]->SetValue(static_cast<float>(v));
    // Written here as well, because a slider already standing at v does not run its handler and
    // would leave the text unset.
    options::SetText(_txtProperty[i].Get(), options::L("UI_OPTION_COMBAT_CONTROL_POTION_BARINFO", v));
  }
}

void UIEntry_OptionBackGround::ControlSlider(int32_t index, float value) {
  if (index < 0 || index >= static_cast<int32_t>(kSliders)) return;
  const BgChannel& c = kBgChannels[index];
  // Remembers the slider and its value for the touch-end handler, which does the storing; nothing
  // is stored during the drag.
  _soundSlider = c.slider;
  _soundValue = options::Whole(value);
  options::SetText(_txtProperty[index].Get(), options::L("UI_OPTION_COMBAT_CONTROL_POTION_BARINFO", _soundValue));
  // A muted channel stays silent while its slider moves. The text and the pending value still
  // change, and unmuting later reads the stored volume.
  if (!(_soundMuteFlag & c.muteBit)) BgSetMixer(c, cOptionData::VolumeToDecibel(_soundValue));
}

void UIEntry_OptionBackGround::ClickVolume(int32_t button) {
  const int32_t i = button / 2;
  if (i < 0 || i >= static_cast<int32_t>(kSliders) || !_sldProperty[i]) return;
  Arvelin::UISlider* slider = _sldProperty[i].Get();
  // Button 5 gives slider 2 and a step of +1; button 4 gives the same slider and -1.
  slider->SetValue(slider->value() + (button % 2 == 1 ? 1.0f : -1.0f));
  // Read back from the slider rather than computed, so the text and the stored value match what
  // the slider really holds.
  const int32_t v = options::Whole(slider->value());
  options::SetText(_txtProperty[i].Get(), options::L("UI_OPTION_COMBAT_CONTROL_POTION_BARINFO", v));
  // Stored at once, since a click has no drag whose end would store it.
  if (cOptionData* o = options::Model()) o->SetSliderOptionValue(kBgChannels[i].slider, v);
}

void UIEntry_OptionBackGround::ApplySoundMuteValue(bool on, int32_t m) {
  const int32_t i = BgBitIndex(m);
  if (i >= static_cast<int32_t>(kSliders)) return;
  const BgChannel& c = kBgChannels[i];
  if (on) {
    _soundMuteFlag |= m;
  } else {
    _soundMuteFlag &= ~m;
  }
  if (cOptionData* o = options::Model()) o->SetConfigDataCategory(eOptionCategory::SOUND, _soundMuteFlag);
  // Notices have neither mixer parameter nor sources, so their mute exists only as the stored
  // flag.
  if (!c.parameter) return;
  if (on) {
    // Muting acts in two places, the mixer level and the sources, and unmuting has to undo both.
    BgSetMixer(c, -80.0f);
    BgMuteSources(c, true);
    return;
  }
  // Unmuting restores the stored volume, full volume when none was stored.
  const auto key = static_cast<eConfigKeyType>(static_cast<int32_t>(c.slider) + 33);
  BgSetMixer(c, cOptionData::VolumeToDecibel(ConfigManager::GetInt(eConfigCategoryType::OPTION, key, 100)));
  BgMuteSources(c, false);
}

void UIEntry_OptionBackGround::OnChangeLanguageVoice(bool on, int32_t language) {
  // The toggle being left also reports its change; skipping it means only the newly chosen
  // language is stored.
  if (!on) return;
  if (cOptionData* o = options::Model()) o->SetConfigDataSoundLanguage(static_cast<eOptionSoundLanguage>(language));
}

}  // namespace VORN
