#pragma once
// The interaction buttons of the field screen: one per NPC, mate or gadget
// next to the leader hero (talk, gather, life well, memorial, gate), and the
// function buttons of an NPC inside its talk window (shops, boss dungeon,
// PvP, talk, exit).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "pawns/core/PawnTypes.h"
#include "tables/gen/Enums.h"

namespace engine {
class Image;
class TemplateContext;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class BasePawn;
class CharacterPawn;
class GadgetPawn;
class cQuestData;
class cUserPawnData;

// The function numbers the talk window knows beyond those the NPC table names.
namespace npcfunction {
inline constexpr eNpcFunctionType BOSS_DUNGEON = static_cast<eNpcFunctionType>(4);
inline constexpr eNpcFunctionType TALK = static_cast<eNpcFunctionType>(6);
inline constexpr eNpcFunctionType EXIT = static_cast<eNpcFunctionType>(8);
inline constexpr eNpcFunctionType INTERACTION = static_cast<eNpcFunctionType>(9);
}  // namespace npcfunction

// One function of a pawn, as the talk window lists it.
struct cInteractionFunctionInfo {
  engine::Ref<BasePawn> pawn;
  std::shared_ptr<cQuestData> questData;
  eNpcFunctionType npcFunctionType = eNpcFunctionType::NONE;
  int64_t value = 0;
  eGadgetType gadgetFunctionType = eGadgetType::NONE;
  std::function<void()> action;
};
using InteractionFunctionList = std::vector<std::shared_ptr<cInteractionFunctionInfo>>;

// The talk window's argument list: its kind, the talk row, the pawn, then
// (for the list of functions) the functions.
inline constexpr const char* kQuestTalkBox = "UIPanel_QuestTalkBox";

class UISlot_PawnListOption;

class UIEntry_PawnList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PawnList, Arvelin::UIEntry)

 public:
  static void RegisterTemplates();
  // Every hero at full HP and SP (no heroes: full).
  static bool IsLifeWellUseless(const std::array<std::shared_ptr<cUserPawnData>, 3>& heroes);

  void Setup(const engine::AnyArgs&) override {}
  void ShowInteractionPawnList(const std::vector<engine::Ref<BasePawn>>& pawns);
  void InvokeInteractionPawnList();
  void GetPawnFunctionList(BasePawn* pawn);
  void OpenTalkBoard(CharacterPawn* pawn);
  void GetActionInfo(InteractionFunctionList& functions);
  const InteractionFunctionList& PawnFunctionList() const { return _pawnFunctionList; }

  std::vector<engine::Ref<UISlot_PawnListOption>> _pawnListOptions;

 private:
  InteractionFunctionList _pawnFunctionList;
};

class UISlot_PawnListOption : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PawnListOption, Arvelin::UISlot)

 public:
  struct IconKind {
    ePawnType pawnType = ePawnType::PLAYER;
    eGadgetType gadgetType = eGadgetType::NONE;
    eGadgetGatherType gatherType = eGadgetGatherType::NONE;
    bool operator==(const IconKind&) const = default;
  };
  // The icon of a kind; none keeps the icon shown.
  static std::optional<std::string> IconOf(const IconKind& kind);

  void Setup(const engine::AnyArgs& args_) override;
  void OnClickTalk();
  std::string _replaceText() const;
  void _replaceText(const std::string& text);
  Arvelin::UIButton* BtnTalkActive() const { return _btnTalkActive.Get(); }
  BasePawn* Pawn() const { return _basePawn.Get(); }
  // The icon last asked for (the kind cache's answer).
  const std::string& IconName() const { return _iconName; }

  engine::Ref<UIEntry_PawnList> _uiEntryPawnList;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _txtTalkType;
  engine::Ref<Arvelin::UIButton> _btnTalkActive;
  ePawnType _pawnType = ePawnType::PLAYER;
  eGadgetType gadgetType = eGadgetType::NONE;
  eGadgetGatherType gadgetGatherType = eGadgetGatherType::NONE;
  engine::Ref<BasePawn> _basePawn;

 protected:
  void OnEnable() override;

 private:
  void UseGadget(GadgetPawn& gadget);
  void ShowIcon(const IconKind& kind);

  std::optional<IconKind> _shownKind;
  std::string _iconName;
  bool _wired = false;
};

class UISlot_TalkListOption;

class UIEntry_TalkList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_TalkList, Arvelin::UIEntry)

 public:
  // The one argument: an InteractionFunctionList.
  void Setup(const engine::AnyArgs& args_) override;
  // Its option slots, for the windows that hold the list.
  static void BuildParts(engine::TemplateContext& t, UIEntry_TalkList& list);

  std::vector<engine::Ref<UISlot_TalkListOption>> _talkListOptions;
};

class UISlot_TalkListOption : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TalkListOption, Arvelin::UISlot)

 public:
  struct Look {
    const char* icon;
    const char* atlas;
    const char* label;
  };
  // None leaves label and icon as they are.
  static std::optional<Look> LookOf(eNpcFunctionType type);

  // The one argument: a cInteractionFunctionInfo.
  void Setup(const engine::AnyArgs& args_) override;
  void SetSlotUI();
  void OnClick();
  const std::string& IconName() const { return _iconName; }

  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _txtTalkType;
  engine::Ref<Arvelin::UIButton> _btnTalkActive;
  ePawnType _pawnType = ePawnType::PLAYER;
  std::shared_ptr<cInteractionFunctionInfo> _pawnFunctionInfo;
  std::function<void()> _functionAction;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::string _iconName;
  bool _wired = false;
};

}  // namespace VORN
