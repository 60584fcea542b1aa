#pragma once
// A hero's stances: the stance panel of the hero info tab (one entry per
// stance, the picked one shown) and the popup that unlocks an item-gated
// stance. The server decides; the stance is marked unlocked only on a
// successful reply.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class UISlot_ItemIcon;
namespace tbl {
struct cStanceBasicTable_Record;
}

// The option lines of a stance: attack form, passive effects, normal attack
// damage, hits, speed and range, each ending in a line break.
std::string StanceOptionText(const tbl::cStanceBasicTable_Record& stance);
struct StanceCondition {
  std::string text;
  bool unlockButton = false;
};
// A level gate first; else an item (the second index first) the owned hero
// still needs; else nothing. `owned` is the hero when the family owns it.
StanceCondition UnlockCondition(const tbl::cStanceBasicTable_Record& stance, const cCharacterData* owned);

class UIEntry_StanceInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_StanceInfo, Arvelin::UIEntry)

 public:
  static constexpr int MAX_STANCE_OPTION_COUNT = 5;
  static void DeclareFields(engine::WidgetFields<UIEntry_StanceInfo>& f);

  // [hero uid (uint64), stance index (int64)].
  void Setup(const engine::AnyArgs& args_) override;
  bool IsMatchStanceIndex(int64_t stanceIndex) const { return _stanceIndex == stanceIndex; }
  Arvelin::UIButton* BtnStanceUnlock() const { return _btnStanceUnlock.Get(); }
  int64_t stanceIndex() const { return _stanceIndex; }

  engine::Ref<Arvelin::UIImage> _imgStanceIcon;
  engine::Ref<Arvelin::UITextTMP> _txtStanceName;
  engine::Ref<Arvelin::UITextTMP> _txtStanceDesc;
  engine::Ref<Arvelin::UITextTMP> _txtStanceOption;
  engine::Ref<Arvelin::UITextTMP> _txtCostumOption;
  engine::Ref<Arvelin::UITextTMP> _txtStanceRequireCharLv;
  engine::Ref<Arvelin::UIButton> _btnStanceUnlock;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void Fill();

  uint64_t _characterUid = 0;
  int64_t _stanceIndex = 0;
  rx::Disposable _stanceUpdate;
};

class UIEntry_StanceInfoGroup : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_StanceInfoGroup, Arvelin::UIEntry)

 public:
  static constexpr int MAX_STANCE_INFO_COUNT = 2;
  static void DeclareFields(engine::WidgetFields<UIEntry_StanceInfoGroup>& f);
  // [hero (cCharacterData)].
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshStanceUI(int64_t stanceIndex);
  const std::array<engine::Ref<UIEntry_StanceInfo>, MAX_STANCE_INFO_COUNT>& EntryStanceInfos() const {
    return _entryStanceInfos;
  }

  std::array<engine::Ref<UIEntry_StanceInfo>, MAX_STANCE_INFO_COUNT> _entryStanceInfos;
};

class UIPopup_CharacterStanceUnlock : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterStanceUnlock, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterStanceUnlock>& f);
  // [hero uid (uint64), stance index (int64)].
  void Open(engine::AnyArgs args_) override;
  void OnClickUnlock();
  Arvelin::UIButton* BtnUnlock() const { return _btnUnlock.Get(); }
  bool isUnlockPossible() const;

  engine::Ref<Arvelin::UIImage> _imgStance;
  engine::Ref<Arvelin::UITextTMP> _txtStanceName;
  engine::Ref<Arvelin::UITextTMP> _txtStanceDesc;
  std::vector<engine::Ref<Arvelin::UITextTMP>> _txtStanceOptions;
  engine::Ref<UISlot_ItemIcon> _requireItemIcon;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnUnlock;
  engine::Ref<engine::GameObject> _unlockPossible;

 protected:
  engine::Routine Start() override;

 private:
  engine::Routine Fill();

  uint64_t _characterUid = 0;
  int64_t _stanceIndex = 0;
  std::shared_ptr<tbl::cStanceBasicTable_Record> _stanceBasicTableRecord;
};

// The stance group of the hero info tab at `path`, with its two entries.
UIEntry_StanceInfoGroup* BuildStanceInfoGroupAt(engine::TemplateContext& t, const std::string& path);
// The unlock popup ("options" lines, 5 by default).
void RegisterStanceTemplates();

}  // namespace VORN
