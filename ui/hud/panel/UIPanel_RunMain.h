#pragma once
// The field screen: the panel under every other window while the player is
// in a town, a field or a dungeon. Opened once by the run mode, kept across
// map moves and the run and instance scenes, set up again at every map
// entry; it reaches its entries only through their named operations, and
// makes its subscriptions once, on its first frame. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/HudPanelEntries.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuQuest.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UIEntry_DeviceStatus;
enum class eNetMailCategory : int8_t;
enum class cQuestData_E_QUEST_STATE : int32_t;
class cUserCharacterChangeBattlePower;

// The party notice window's pushes (UISystem_NtfyPartyInvite implements it).
class INtfyPartyInvite {
 public:
  enum class eNtfyType : int32_t { Invite = 0, Participate = 1 };
  virtual ~INtfyPartyInvite() = default;
  virtual void Push(eNtfyType type, uint64_t partyId, uint64_t userUid, int32_t familyLevel,
                    const std::string& familyName) = 0;
};

// The battle-power notice window (UISystem_CharacterLevelUpHud implements it).
class ICharacterLevelUpHud {
 public:
  virtual ~ICharacterLevelUpHud() = default;
  virtual void Push(const cUserCharacterChangeBattlePower& change) = 0;
};

class UIPanel_RunMain : public Arvelin::UIPanel, public IRunMainMenu, public IRunMainPanel, public IAutoExtractMark {
  VORN_ENGINE_TYPE(UIPanel_RunMain, Arvelin::UIPanel)

 public:
  static constexpr float kHeroDangerWait = 10.0f;
  static constexpr const char* kLevelUpHud = "UISystem_CharacterLevelUpHud";
  static constexpr const char* kPartyInvite = "UISystem_NtfyPartyInvite";
  // The mail lists are fetched again this often while the panel lives.
  static constexpr float kMailPollSeconds = 600.0f;
  // A claim of one mail waits this long for its reply before another may go.
  static constexpr float kMailClaimWaitSeconds = 30.0f;
  // Notices waiting for a window that is loading, per window.
  static constexpr size_t kMaxPendingNotices = 64;
  // The red dot's template.
  static constexpr const char* kNoticeMarkKey = "UIRunMain_NoticeMark";

  static void DeclareFields(engine::WidgetFields<UIPanel_RunMain>& fields);
  // The panel's template; the client's boot registers it.
  static void RegisterTemplate();

  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  engine::Routine Setup() override;
  // Shows the entry, then sets it up with the arguments.
  void Show(Arvelin::UIEntry* entry, engine::AnyArgs args_);

  void SetRightHudActive(bool isActive);
  void SetSubMenuActive(bool isActive);
  void SetTopAreaActive(bool isActive) override;
  void SetGvGEventUI(bool isActive);
  void SetGvGEventObserverUI(bool isActive);
  void NoticeAreaName(int64_t mapIndex) override;
  void HideTimeLimitCount() override;
  void SetUIQuestScrollItem(const std::shared_ptr<cQuestData>& quest);
  Arvelin::UISlot* GetUIQuestScrollItem(const std::shared_ptr<cQuestData>& quest);
  void AutoExtractUI(bool isActive);
  void RefreshAutoExtractUI(bool isActive) override { AutoExtractUI(isActive); }

  // The full-screen menu (its buttons come with the menus).
  bool IsOpenDropMenu() override;
  void DisplayMainMenu(bool isShow, bool isRightHudShow) override;
  void ShowAlarmMark(ePanelBtnType button);
  void HideAlarmMark(ePanelBtnType button);
  void SetAlarmMark(ePanelBtnType button, bool show) override;
  // The type's red dot is drawn (MENU: the menu button's own).
  bool HasAlarmMark(ePanelBtnType button) const;
  // The object carrying the type's red dot, or none.
  engine::Transform* GetBtnTypeTF(ePanelBtnType button) const;
  void SetRedDotsOfDropMenu();
  void SetFamilyAlarmMark();
  // The content buttons' looks and visibility.
  void UpdateOpenContentsBtn();
  Arvelin::UIButton* MenuButton(runmain::eMenuButton button) const;
  // The menu buttons the tutorials point at.
  Arvelin::UIButton* BtnDropMenuOpen() const { return MenuButton(runmain::eMenuButton::DropMenuOpen); }
  Arvelin::UIButton* BtnHeroMain() const { return MenuButton(runmain::eMenuButton::HeroMain); }
  Arvelin::UIButton* BtnCraftMain() const { return MenuButton(runmain::eMenuButton::CraftMain); }
  // The guild-battle button: its state label and the countdown to the end.
  void SetGuildBattleUI();
  void SetGuildBattleBtnTitle();
  bool IsGuildBattleCounting() const { return _GuildBattleDisposable && !_GuildBattleDisposable.IsDisposed(); }

  // The popups and tutorials a quest's new state brings.
  void CheckContentsOpen(int64_t questIndex, cQuestData_E_QUEST_STATE state);

  // The family experience bar and the inventory fill gauge.
  void UpdateFamilyExpBar(int64_t exp);
  void SetInventoryGauge();

  // The mail poll: the three lists fetched one after the other; the poll
  // timer (re)started; the mail red dot hidden when nothing is unread; an
  // overflowing mail claimed or deleted on the player's behalf.
  engine::Routine GetMailList();
  void ObservableGetMail();
  void CheckMailRedDotOff();
  void SendPkt_MailAttach(uint64_t mailUid, eNetMailCategory category, bool overLimit);
  void SendPkt_MailDelete(uint64_t mailUid, eNetMailCategory category);
  bool IsMailPolling() const { return _mailDisposable && !_mailDisposable.IsDisposed(); }

  const std::vector<engine::Ref<engine::GameObject>>& HotkeyHud() const { return _hotKeyHud; }
  const std::vector<engine::Ref<engine::GameObject>>& HotkeyDrop() const { return _hotKeyDrop; }
  UIEntry_RunMainSubMenuMinimap* UIMainMinimap() const { return _entryMinimap.Get(); }
  Arvelin::UIToggle* TglSubMenuRadar() const { return _tglSubMenuRadar.Get(); }
  Arvelin::UIToggle* TglSubMenuQuest() const { return _tglSubMenuQuest.Get(); }
  UIEntry_RunMainSubMenuRadar* EntryRadar() const { return _entryRadar.Get(); }
  // The first leader skill bar's object, or none.
  engine::GameObject* LeaderSkillSlotRT() const;
  engine::Transform* QuickSlotGroupTF() const;
  engine::RectTransform* RadarSlotGroupRT() const;
  // The purchases summed since the shop opened, item index to count.
  const runtime::Dictionary<int64_t, int64_t>& PurchaseItemList() const { return *_purchaseItemList; }
  // The number of times the first-frame subscriptions were made (once).
  int32_t StartObservableCount() const { return _startObservableCount; }

  engine::Ref<UIEntry_CharacterGroup> _charGroupUI;
  engine::Ref<UIEntry_PadController> _uiEntryPadController;
  engine::Ref<UIEntry_ControlGroup> _controlGroupUI;
  engine::Ref<UIEntry_BuffItemFactory> _buffItemFactory;
  engine::Ref<UIEntry_ItemAcquisitionHud> _entryItemAcquistionHud;
  engine::Ref<UIEntry_DeviceStatus> _entryDevice;
  engine::Ref<UIEntry_RunMain_TopArea> _topArea;
  engine::Ref<UIEntry_RunMainSubMenuQuest> _entryQuest;
  engine::Ref<UIEntry_RunMainSubMenuClearCondition> _entryClearCondition;
  engine::Ref<UIEntry_RunMainSubMenuMinimap> _entryMinimap;
  engine::Ref<UIEntry_RunMainSubMenuRadar> _entryRadar;
  engine::Ref<UIEntry_RunMainSubMenuGVG> _entryGVG;
  engine::Ref<UIEntry_AreaNotice> _entryAreaNotice;
  engine::Ref<UIEntry_Community> _communityUI;
  // The potion row the field screen carries and sets up.
  engine::Ref<UIEntry_ControlPotion> _controlPotion;

  engine::Ref<engine::CanvasGroup> _rightHud;
  engine::Ref<engine::GameObject> _goDropMenuRoot;
  std::vector<engine::Ref<engine::GameObject>> _hotKeyHud;
  std::vector<engine::Ref<engine::GameObject>> _hotKeyDrop;
  std::vector<engine::Ref<engine::GameObject>> _hideObserverUIList;
  std::vector<engine::Ref<engine::GameObject>> _hideGvGEventUIList;
  engine::Ref<engine::GameObject> _tglParent;
  engine::Ref<engine::GameObject> _subMenuParent;
  engine::Ref<Arvelin::UIToggle> _tglSubMenuQuest;
  engine::Ref<Arvelin::UIToggle> _tglSubMenuMinimap;
  engine::Ref<Arvelin::UIToggle> _tglSubMenuRadar;
  engine::Ref<engine::GameObject> _redDot_TglQuest;
  engine::Ref<engine::GameObject> _invenAutoExtract;
  // The menu buttons by `runmain::eMenuButton`; an optional one may be none.
  std::array<engine::Ref<Arvelin::UIButton>, runmain::kMenuButtonCount> _menuButtons;
  engine::Ref<engine::GameObject> _goTeamMainLock;
  // The menu button's red dot, also the template of every other one.
  engine::Ref<engine::GameObject> _noticeMark;
  engine::Ref<engine::GameObject> _familyLevelIcon;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtGuildBattleBtnTitle;
  engine::Ref<engine::GameObject> _GuildBattleTimeRoot;
  engine::Ref<engine::Text> _TxtGuildBattleTime;
  engine::Ref<engine::Text> _TxtGuildBattleState;
  engine::Ref<engine::GameObject> _GuildBattleOpenAnim;
  engine::Ref<engine::Text> _txtExp;
  engine::Ref<engine::Slider> _sldExpGage;
  engine::Ref<engine::Slider> _sldInventoryGauge;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  struct PendingNotices {
    bool loading = false;
    std::deque<std::function<void(engine::Object*)>> queue;
  };

  void StartObservable();
  void StartObservable_MainMenu();
  void StartObservable_SubMenu();
  void StartObservable_EtcHUD();
  void WireMenuButtons();
  void OnMenuButton(runmain::eMenuButton button);
  bool MenuClickChecks(runmain::eMenuButton button);
  void OpenMenuWindow(const char* className, engine::AnyArgs args_);
  void SetMenuButtonLook(runmain::eMenuButton button, int32_t state, bool lockedHere);
  void SetTimeSaleButton();
  void OnInstanceChangeState(int32_t state);
  void OnTeamBattleMode(bool isFightMode);
  void Add(rx::Disposable subscription);
  engine::Routine SetupSubMenu();
  void OnQuestToggle(bool isOn);
  void OnRadarToggle(bool isOn);
  void OnMapIndex();
  void ShowQuestOrClearCondition();
  void OnHeroHpDanger();
  void OnPurchase(int64_t productIndex, int64_t stepIndex, int64_t purchaseCount, bool complete);
  void OnHotKeyLabels(bool isOn);
  void OnMailDataUpdate(eNetMailCategory category);
  void OnMailExcessAttach(uint64_t mailUid, eNetMailCategory category);
  // Hands the window `className` to `deliver` once it is open, in order
  // of arrival; the window is opened once for all callers.
  void DeliverToWindow(const char* className, std::function<void(engine::Object*)> deliver);
  engine::Routine LoadNoticeWindow(std::string className);

  bool _isStartObservable = false;
  int32_t _startObservableCount = 0;
  rx::CompositeDisposable _subscriptions;
  rx::Disposable _heroDangerTimer;
  // A banner still counting down when the next map is entered would hide
  // the new map's name on the old timer.
  engine::RoutineHandle _areaNoticeRoutine;
  rx::Disposable _mailDisposable;
  // Claims sent and not yet answered: mail uid to the real time sent.
  std::map<uint64_t, float> _pendingMailClaims;
  std::shared_ptr<runtime::Dictionary<int64_t, int64_t>> _purchaseItemList =
      std::make_shared<runtime::Dictionary<int64_t, int64_t>>();
  runtime::Dictionary<int32_t, engine::Ref<engine::GameObject>> _noticeMarks;
  rx::Disposable _GuildBattleDisposable;
  double _guildBattleRemain = 0.0;
  runtime::Dictionary<std::string, PendingNotices> _pendingNotices;
};

// Registers the field screen's template (not part of the common window set:
// the window layer's own tests stand a screen of that name in).
void RegisterRunMainTemplates();

}  // namespace VORN
