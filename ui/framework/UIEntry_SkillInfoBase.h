#pragma once
// The panel that describes one skill of a hero at one level: icon, name,
// level, SP, cool-down, description, damage factors, option lines and the
// required hero level. A skill that links an area skill shows its own head
// lines and the linked skill's description and options. The panel stays
// invisible until its icon's load answers (with none when the icon cannot
// be loaded); a skill or level row that is missing hides it (and is logged).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Templates.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_SkillInfoBase : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_SkillInfoBase, Arvelin::UIEntry)

 public:
  static constexpr const char* STRKEY_COOLTIME_FORMAT = "UI_CAHRACTER_SKILL_COOLTIME";
  static constexpr const char* STRKEY_SKILL_DISTANCE_FORMAT = "UI_CHARACTER_SKILL_DISTANCE";
  static constexpr const char* STRKEY_SKILL_WIDTH_FORMAT = "UI_CHARACTER_SKILL_WIDTH";
  static constexpr const char* STRKEY_SKILL_TARGET_COUNT_FORMAT = "UI_CHARACTER_SKILL_TARGET_COUNT";
  static constexpr const char* STRKEY_SKILL_USE_TARGET_TYPE_FORMAT = "UI_CHARACTER_SKILL_USE_TARGET_TYPE";
  static constexpr const char* SKILL_TARGET_FORMAT = "UI_STRING_TARGETTYPE_{0}";
  static constexpr const char* STRKEY_SKILL_HIT_COUNT = "UI_CHARACTER_SKILL_HIT_COUNT";
  static constexpr const char* PVE_FDMG_FACTER = "UI_STRING_PVE_FDMG_FACTER";
  static constexpr const char* PVP_FDMG_FACTER = "UI_STRING_PVP_FDMG_FACTER";
  // Enough for every option a skill can have.
  static constexpr size_t kOptionLabelCount = 5;

  using SkillRecord = tbl::cSkillBasicTable_Record;
  using LevelRecord = tbl::cSkillLevelTable_Record;

  // Its parts; a subclass declares them with its own.
  template <class T>
  static void DeclareFields(engine::WidgetFields<T>& f) {
    using P = UIEntry_SkillInfoBase;
    f.Field("_imgSkillIcon", &P::_imgSkillIcon);
    f.Field("_txtSkillName", &P::_txtSkillName);
    f.Field("_txtSkillLevel", &P::_txtSkillLevel);
    f.Field("_txtSpValue", &P::_txtSpValue);
    f.Field("_txtCoolDown", &P::_txtCoolDown);
    f.Field("_txtSkillDesc", &P::_txtSkillDesc);
    f.Field("_txtRequireCharLv", &P::_txtRequireCharLv);
    f.Field("_txtSkillFacters", &P::_txtSkillFacters);
    f.Field("_txtSkillOptions", &P::_txtSkillOptions);
  }

  // [skill index (64-bit), level (16-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  virtual void UISkillDesUpdate(const SkillRecord& skill, const LevelRecord& level);
  void SetAlignment(eAlignmentType alignment);

  // Seconds of cool-down the panel shows for a skill: the client state's
  // answer once it installs one, else the skill row's own cool-down.
  static void SetSkillCooltimeSource(std::function<float(int64_t)> source);
  static bool HasSkillCooltimeSource();
  static float SkillCooltime(int64_t skillIndex);
  // Tenths, the halves going to the even neighbour (12.25 shows 12.2).
  static float ShownCooltime(float seconds);

  bool IsRevealed() const { return _revealed; }

  int64_t _defaultSkillTableIndex = 0;
  int64_t _skillTableIndex = 0;
  int16_t _skillLevel = 0;
  std::shared_ptr<const SkillRecord> _skillBasicTableRecord;
  std::shared_ptr<const LevelRecord> _skillLevelTableRecord;

  engine::Ref<Arvelin::UIImage> _imgSkillIcon;
  engine::Ref<Arvelin::UITextTMP> _txtSkillName;
  engine::Ref<Arvelin::UITextTMP> _txtSkillLevel;
  engine::Ref<Arvelin::UITextTMP> _txtSpValue;
  engine::Ref<Arvelin::UITextTMP> _txtCoolDown;
  engine::Ref<Arvelin::UITextTMP> _txtSkillDesc;
  engine::Ref<Arvelin::UITextTMP> _txtRequireCharLv;
  std::array<engine::Ref<Arvelin::UITextTMP>, 2> _txtSkillFacters;
  std::array<engine::Ref<Arvelin::UITextTMP>, kOptionLabelCount> _txtSkillOptions;
  // Optional: without it the panel hides by a zero scale.
  engine::Ref<engine::CanvasGroup> _canvasGroup;

 protected:
  void OnDestroy() override;

 private:
  void Conceal();
  void Reveal();
  void LoadIcon();
  void StopIconLoad();

  UIManagerSprites::Request _iconRequest;
  uint64_t _iconGeneration = 0;
  bool _revealed = false;
};

// The panel's children and fields on `root`, which gets the panel (for the
// windows that hold one).
UIEntry_SkillInfoBase* BuildSkillInfoPanel(engine::GameObject& root);

}  // namespace VORN
