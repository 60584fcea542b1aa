/*
 * Queues tutorial and unlock windows through UIManager's UI-effect events and implements the two
 * popups that announce progress. A family level-up popup queues an unlock popup for each content
 * tied to the new level, and closing an unlock popup may queue the tutorial for that content. Both
 * popups clear the used flag of the effect queue when they hide. Their templates must be
 * registered before use, since that is where the widgets, the close button and the clip that ends
 * the level-up are wired.
 */
#include "ui/hud/panel/UIPopup_ContentsOpen.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/panel/UIPanel_RunMain.h"

namespace VORN {

using Types::eTutorialSaveType;

namespace {

// Queuing and the queued check both resolve names here, so they agree on the type that stands for
// a window.
UIManager::WindowType TutorialWindowType(const char* className) {
  return UIManager::ResolveWindowType(className, UITutorial::StaticType());
}

// Without a DataManager the kind counts as done, which keeps its tutorial from being queued.
bool IsKindDone(eTutorialSaveType kind) {
  const DataManager* dm = DataManager::inst();
  return !dm || dm->IsTutorialState(kind);
}

// The level-up clip's events reach the entry from the animation's own object.
class UIFamilyLevelUpFx final : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UIFamilyLevelUpFx, engine::Behaviour)

 public:
  // Set by the template. An event that arrives after the entry is gone is dropped.
  engine::Ref<UIEntry_FamilyLevelUp> entry;
  void OnAnimationEvent(std::string_view functionName) override {
    if (UIEntry_FamilyLevelUp* e = entry.Get()) e->OnAnimationEvent(functionName);
  }
};

}  // namespace

// The argument order is fixed: kind first, class name second, extras from the third place on. For
// the stance tutorial the hero's table record is therefore third.
void QueueTutorialWindow(const char* className, eTutorialSaveType kind, engine::AnyArgs extra) {
  const UIManager::WindowType type = TutorialWindowType(className);
  // The window's own type rides second, by its class name.
  engine::AnyList args{engine::Any(kind), engine::Any(std::string(className))};
  if (extra)
    for (engine::Any& a : *extra) args.push_back(std::move(a));
  UIManager::SetUIEffectEvent(type, std::move(args));
}

bool IsTutorialWindowQueued(const char* className) { return UIManager::IsUIEffectEvent(TutorialWindowType(className)); }

// Queues one popup for each record whose first condition matches both type and value. The value
// must be equal: family level 10 brings the records set to 10, not those set to 9. Without the
// table nothing is queued.
void QueueUnlockPopups(int32_t conditionType, int64_t value) {
  const cContentsOpenTable* contents = TableManager::contentsOpenTable();
  if (!contents) return;
  const auto condition = static_cast<eContentsOpenType>(conditionType);
  for (const cContentsOpenTable::RecordPtr& record : contents->FindAll([condition, value](const auto& r) {
         return r->CONDITION_TYPE_01 == condition && r->CONDITION_VALUE_01 == value;
       }))
    UIManager::SetUIEffectEvent<UIPopup_UnLock_Contents>(engine::AnyList{engine::Any(record)});
}

// ---- The unlock popup.

void UIPopup_UnLock_Contents::Awake() { Arvelin::UIPopup::Awake(); }

VORN_OPEN_SHAPE(UIPopup_UnLock_Contents, Opt<std::shared_ptr<tbl::cContentsOpenTable_Record>>)
void UIPopup_UnLock_Contents::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (_goMain) _goMain->SetActive(true);
  // Cleared first because Close picks a tutorial from it; a reopened popup must not act on the
  // record of the previous unlock.
  _table = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_table);
  if (!_table) {
    MyDebug::LogError("UIPopup_UnLock_Contents opened without a record");
    return;
  }
  // The sprite may arrive after the popup is gone, so the callback holds a Ref to the image and
  // checks it.
  engine::Ref<engine::Image> icon = _icon;
  UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_COMMON_HUD, _table->CONTENTS_OPEN_ICON_ASSETKEY,
                               [icon](engine::Sprite* sprite) {
                                 if (engine::Image* image = icon.Get()) image->SetSprite(sprite);
                               },
                               true);
  if (_title) _title->SetText(TableManager::GetLocalizeString(_table->CONTENTS_OPEN_TITLE));
  if (_desc) _desc->SetText(TableManager::GetLocalizeString(_table->CONTENTS_OPEN_DESC));
  // The new content's button changes its look while the popup is up, if the field panel exists.
  if (UIPanel_RunMain* panel = UIManager::GetWindow<UIPanel_RunMain>()) panel->UpdateOpenContentsBtn();
}

void UIPopup_UnLock_Contents::Hide() {
  Arvelin::UIPopup::Hide();
  if (_goMain) _goMain->SetActive(false);
  // Marks the effect queue as no longer in use, now that this popup is hidden.
  UIManager::SetIsUsedUIEffectEvent(false);
}

void UIPopup_UnLock_Contents::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  // No record means Open failed to get one, so there is no content to follow up.
  if (!_table) return;
  DataManager* dm = DataManager::inst();
  switch (static_cast<eContentsType>(_table->CONTENTS_INDEX)) {
    case eContentsType::TEAM_SETTING: {
      const cSystemValueTable* values = TableManager::systemValueTable();
      const int64_t hero = values ? values->TryGetInt64("TUTORIAL_TEAMSETTING_HERO_INDEX", 0) : 0;
      // The team tutorial also needs the hero named in the system values to be owned.
      if (!IsKindDone(eTutorialSaveType::TeamSetting) && !IsTutorialWindowQueued("UITutorial_TeamSetting") && dm &&
          dm->HasCharacter(hero))
        QueueTutorialWindow("UITutorial_TeamSetting", eTutorialSaveType::TeamSetting);
      break;
    }
    case eContentsType::CRAFT:
      if (!IsKindDone(eTutorialSaveType::Craft) && !IsTutorialWindowQueued("UITutorial_Quest_13_Craft"))
        QueueTutorialWindow("UITutorial_Quest_13_Craft", eTutorialSaveType::Craft);
      break;
    case eContentsType::RECRUIT:
      // Unlike the other two, this asks whether the recruit tutorial is playing, not whether its
      // kind is done.
      if (dm && !dm->IsPlayingRecurtTutorial() && !IsTutorialWindowQueued("UITutorial_Recurt"))
        QueueTutorialWindow("UITutorial_Recurt", eTutorialSaveType::Recruit);
      break;
    default: break;
  }
}

// ---- The family level-up.

void UIEntry_FamilyLevelUp::Awake() {
  Arvelin::UIEntry::Awake();
  // Keeps the effect hidden until Setup starts it.
  if (_aniFx) _aniFx->gameObject()->SetActive(false);
}

// The old level is not passed in but taken as one less: level 10 shows 9 and 10. Widening to 64
// bits keeps the subtraction from overflowing.
void UIEntry_FamilyLevelUp::Setup(const engine::AnyArgs& args_) {
  int32_t level = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(level);
  _level = level;
  if (_txtBeforeLevel) _txtBeforeLevel->SetText(std::to_string(static_cast<int64_t>(level) - 1));
  if (_txtLevel) _txtLevel->SetText(std::to_string(level));
  if (engine::Animation* fx = _aniFx.Get()) {
    // The object must be active before the clip can play, and Stop before Play makes a repeated
    // Setup start from the beginning.
    fx->gameObject()->SetActive(true);
    fx->Stop();
    fx->Play();
  }
}

// The end of the clip closes the whole popup, not just this entry.
void UIEntry_FamilyLevelUp::OnFinishEvent() { UIManager::CloseWindow<UIPopup_FamilyLevelUp>(false); }

void UIEntry_FamilyLevelUp::OnAnimationEvent(std::string_view functionName) {
  if (functionName == "OnFinishEvent") OnFinishEvent();
}

VORN_OPEN_SHAPE(UIPopup_FamilyLevelUp, Opt<int32_t>)
void UIPopup_FamilyLevelUp::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  if (UIEntry_FamilyLevelUp* entry = _goMain.Get()) {
    // The levels are filled in before the entry is shown.
    entry->Setup(args_);
    entry->Show();
  }
  GameServices::Sound().PlaySE("SE_UI_FAMILY_LVUP");
  int32_t level = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(level);
  MyDebug::Log(runtime::Format("UIPopup_FamilyLevelUp({0})", {level}), "#FF00FFFF");
  // Unlocks follow the family level held by the DataManager; the level passed in serves the
  // display and the log.
  if (const DataManager* dm = DataManager::inst())
    QueueUnlockPopups(static_cast<int32_t>(eContentsOpenType::FAMILY_LEVEL), dm->FamilyLevel());
}

void UIPopup_FamilyLevelUp::Hide() {
  Arvelin::UIPopup::Hide();
  if (_goMain) _goMain->Hide();
  UIManager::SetIsUsedUIEffectEvent(false);
}

// ---- Templates.

void RegisterContentsOpenTemplates() {
  engine::TypeRegistry::Register<UIPopup_UnLock_Contents>();
  engine::TypeRegistry::Register<UIPopup_FamilyLevelUp>();
  RegisterWindowTemplate<UIPopup_UnLock_Contents>([](engine::TemplateContext& t, UIPopup_UnLock_Contents& p) {
    p._goMain = t.Child("_goMain");
    p._icon = t.Widget<engine::Image>("_goMain/_icon");
    p._title = t.Widget<engine::Text>("_goMain/_title");
    p._desc = t.Widget<engine::Text>("_goMain/_desc");
    p._close = t.Widget<Arvelin::UIButton>("_goMain/_close");
    // Closes as an effect window, the way the popup was brought up.
    p._close->onClick().AddListener([] { UIManager::CloseUIEffectWindow<UIPopup_UnLock_Contents>(false); });
  });
  RegisterWindowTemplate<UIPopup_FamilyLevelUp>([](engine::TemplateContext& t, UIPopup_FamilyLevelUp& p) {
    engine::GameObject* main = t.Child("_goMain");
    UIEntry_FamilyLevelUp* entry = main->AddComponent<UIEntry_FamilyLevelUp>();
    // This popup's _goMain is the entry component itself, so Open and Hide call the entry
    // directly.
    p._goMain = entry;
    entry->_txtBeforeLevel = t.Widget<engine::Text>("_goMain/_txtBeforeLevel");
    entry->_txtLevel = t.Widget<engine::Text>("_goMain/_txtLevel");
    engine::GameObject* fx = t.Child("_goMain/_aniFx");
    entry->_aniFx = fx->AddComponent<engine::Animation>();
    const float length = t.Value("levelUpClipLength", 2.0f);
    // One event sits at the very end of the clip. With the default length of 2.0 it fires at 2
    // seconds and closes the popup through OnFinishEvent.
    entry->_aniFx->AddClip(engine::AnimationClip{"FamilyLevelUp", length, {engine::AnimationEvent{length, "OnFinishEvent"}}});
    // The receiver sits on the animation's object and passes events on to the entry, which lives
    // on the parent.
    fx->AddComponent<UIFamilyLevelUpFx>()->entry = entry;
    fx->SetActive(false);
  });
}

}  // namespace VORN
