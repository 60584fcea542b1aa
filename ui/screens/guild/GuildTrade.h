#pragma once
// The lobby's trade tab: the piers with their ships, a ship's destinations,
// a ship under way with its passengers, and the two popups the tab opens
// (a ship's information, the heroes to put aboard).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "shell/events/EventForeignTypes.h"
#include "state/models/GuildTradeShips.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildTradeRules.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

namespace NetPacket {
struct sNetApiGuildItemInfoT;
}
class cItemData;

// The trade tab's views (the event records name it before its owner).
enum class UIEntry_GuildTrade_eCategoryChange : int32_t { PIER = 0, FIELD = 1, SHIP = 2 };

using TradeShipPtr = std::shared_ptr<cGuildData_cGuildTradeShip>;
using TradeSlotPtr = std::shared_ptr<cGuildData_cGuildTradeSlot>;
using TradeDestinationPtr = std::shared_ptr<tbl::cDestinationTable_Record>;

// What a ship's countdown and its delayed refresh share in the pier cell
// and the ship view: one running one-second stream, one pending refresh,
// and the back-off when the server keeps reporting a voyage that is over.
class GuildTradeClock {
 public:
  void StopTimer() { _disposeTime.Dispose(); }
  void StopRefresh(engine::Behaviour& owner);
  // Waits, then asks the server about the ship; `done` redraws.
  void StartRefresh(engine::Behaviour& owner, const TradeShipPtr& ship, std::function<void()> done);
  // A countdown that still runs: the next expiry starts from a second again.
  void ResetBackoff() { _refreshAttempt = 0; }
  int32_t RefreshAttempt() const { return _refreshAttempt; }

  rx::Disposable _disposeTime;
  engine::RoutineHandle _corSendPacket;

 private:
  int32_t _refreshAttempt = 0;
  float _pendingDelay = 1.0f;
};

// One pier of the pier view: locked, empty, or with its ship.
class UISlot_GuildTradeShip : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildTradeShip, Arvelin::UISlot)

 public:
  static constexpr size_t kGrades = 5;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildTradeShip>& f);
  // [pier].
  void Setup(const engine::AnyArgs& args_) override;
  void SetShipUI();
  void SetShipDurabilityUI();
  void SendPkt_ChangeShipInfo(const TradeShipPtr& ship, std::function<void()> done);
  void SendPkt_ShipRewardInfo(std::vector<int32_t> slotNums);
  const TradeSlotPtr& SlotData() const { return _slotData; }
  const GuildTradeClock& Clock() const { return _clock; }

  engine::Ref<Arvelin::UIButton> _btnShip;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnRepair;
  engine::Ref<engine::Text> _txtSlotNum;
  engine::Ref<engine::RectTransform> _emptySlot;
  engine::Ref<engine::RectTransform> _shipSlot;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<engine::Text> _txtLevelLock;
  engine::Ref<engine::Image> _imgBG;
  engine::Ref<engine::Image> _imgShip;
  std::array<engine::Ref<engine::Image>, kGrades> _imgAreaGrades;
  engine::Ref<engine::Text> _txtShipName;
  engine::Ref<engine::Slider> _sldDurability;
  engine::Ref<engine::RectTransform> _objDeparting;
  engine::Ref<engine::Text> _txtDepartureTime;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnClickShip();
  void OnClickCancel();
  void OnClickRepair();
  void StartCountdown(const TradeShipPtr& ship, int64_t startDelay, int64_t rewardTime);
  void OnExpired(const TradeShipPtr& ship);

  TradeSlotPtr _slotData;
  GuildTradeClock _clock;
  std::vector<engine::RoutineHandle> _loads;
  guildtrade::CountdownPatterns _patterns;
  std::string _countdown;
};

// The pier view: the piers, the day's tickets, buying one, collecting all.
class UIEntry_GuildTradePier : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildTradePier, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildTradePier>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI();
  void SetTicketUI();
  void SetGuildInventory();

  engine::Ref<Arvelin::UIButton> _btnTradeBuy;
  engine::Ref<Arvelin::UIButton> _btnRewardAll;
  engine::Ref<engine::Text> _txtTradeNum;
  engine::Ref<engine::Text> _txtError;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;

 protected:
  void Awake() override;

 private:
  void OnClickTradeBuy();
  void OnClickRewardAll();

  float _listCoolTime = 5.0f;
  float _realTime = 0.0f;
  // The first set-up always loads, however soon after start-up it comes.
  bool _loaded = false;
};

// A destination of the trade list, of the ship view and of the boarding
// popup: picture, name, travel time, rewards, the day's departures, the
// stability bar and the conditions with their hero lists.
class UISlot_GuildTradeField : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildTradeField, Arvelin::UISlot)

 public:
  static constexpr size_t kConditions = 3;
  static constexpr size_t kGrades = 5;
  using ShipAction = std::function<void(TradeShipPtr)>;
  using DestinationAction = std::function<void(TradeShipPtr, TradeDestinationPtr)>;
  struct cConditionComponent {
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _txtJobName;
    engine::Ref<Arvelin::UIButton> _btnCharView;
  };
  static void DeclareFields(engine::WidgetFields<UISlot_GuildTradeField>& f);
  // [destination or none, ship, confirm taking the ship or none,
  //  optional confirm taking the ship and the destination].
  void Setup(const engine::AnyArgs& args_) override;
  void SetStabilityUI(const std::vector<uint64_t>* picked);
  void SetConditionUI();
  static int32_t IsFitConditionCount(const tbl::cCharacterBasicTable_Record& hero, const std::vector<int64_t>& conditions);
  // The hero list of a condition: the table's heroes that meet it.
  static std::vector<std::shared_ptr<tbl::cCharacterBasicTable_Record>> FindChars(
      const tbl::cTradeShipConditionTypeTable_Record& condition);
  // Owned first, then not aboard a ship, then the higher index.
  static bool CompareChars(const tbl::cCharacterBasicTable_Record& a, const tbl::cCharacterBasicTable_Record& b);
  const TradeDestinationPtr& DestinationData() const { return _destinationData; }

  engine::Ref<engine::Image> _imgField;
  engine::Ref<engine::Text> _txtZoneName;
  engine::Ref<engine::Text> _txtTime;
  std::array<engine::Ref<engine::Image>, kGrades> _imgStars;
  std::array<cConditionComponent, kConditions> _conditions;
  engine::Ref<UILoopHorizontalScrollRect> _rewardScroll;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  std::array<engine::Ref<Arvelin::UIButton>, kConditions> _btnCharInfo;
  engine::Ref<engine::Slider> _sldStability;
  engine::Ref<engine::Text> _txtStability;
  engine::Ref<engine::Text> _txtLimit;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnClickConfirm();
  void OnClickCharInfo(size_t i);
  const std::vector<int64_t>* Conditions() const;

  TradeDestinationPtr _destinationData;
  TradeShipPtr _shipData;
  ShipAction _clickAct;
  DestinationAction _setDestinationAct;
  std::vector<engine::RoutineHandle> _loads;
};

// The destination list for one docked ship.
class UIEntry_GuildTradeField : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildTradeField, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildTradeField>& f);
  // [docked ship].
  void Setup(const engine::AnyArgs& args_) override;
  void GotoField(const TradeShipPtr& ship, const TradeDestinationPtr& destination);

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<engine::Text> _txtError;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;

 protected:
  void Awake() override;
};

// One family aboard: level, name and the faces of its heroes.
class UISlot_GuildTradeJoinMember : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildTradeJoinMember, Arvelin::UISlot)

 public:
  static constexpr size_t kFaces = 5;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildTradeJoinMember>& f);
  // [family aboard].
  void Setup(const engine::AnyArgs& args_) override;
  void SetCharFace(const std::vector<int64_t>& charList);

  std::array<engine::Ref<engine::RectTransform>, kFaces> _charParent;
  std::array<engine::Ref<engine::Image>, kFaces> _imgCharFace;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtName;

 protected:
  void OnDestroy() override;

 private:
  std::vector<engine::RoutineHandle> _loads;
};

// One ship after its destination was set: the voyage, its price to end it
// now, and the families aboard.
class UIEntry_GuildTradeShip : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildTradeShip, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildTradeShip>& f);
  // [ship].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void SetUI();
  void EnableUIFromGuildPosition();
  void OpenCharSelectAct(const TradeShipPtr& ship);
  void SendPkt_ChangeShipInfo(const TradeShipPtr& ship, std::function<void()> done);
  const TradeShipPtr& ShipData() const { return _shipData; }
  const GuildTradeClock& Clock() const { return _clock; }

  engine::Ref<engine::Text> _txtShipName;
  engine::Ref<engine::Text> _txtCountDown;
  engine::Ref<engine::Text> _txtError;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnRefair;
  engine::Ref<Arvelin::UIButton> _btnTrade;
  engine::Ref<Arvelin::UIButton> _btnTradeImmediate;
  engine::Ref<engine::Text> _txtTradeImmediateTax;
  engine::Ref<engine::Text> _txtImmediateCost;
  engine::Ref<UILoopVerticalScrollRect> _joinMemberScroll;
  engine::Ref<engine::Text> _txtJoinMemberCount;
  engine::Ref<UISlot_GuildTradeField> _fieldInfo;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnClickTrade();
  void OnClickImmediate();
  void OnClickRefair();
  void ShowPassengers();
  // Writes the sailing price and countdown; false once the voyage is over.
  bool WriteSailing();
  void WriteCountdown(double remain);
  void StopClock();

  TradeShipPtr _shipData;
  GuildTradeClock _clock;
  guildtrade::CountdownPatterns _patterns;
  std::string _countdown;
  std::string _costText;
  int64_t _unitMs = 0;
  int64_t _unitCost = 0;
  int64_t _rewardTime = 0;
  int64_t _startDelay = 0;
};

// The trade tab: the pier view, a ship's destinations or a ship under way.
class UIEntry_GuildTrade : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildTrade, UIEntry_GuildPage)

 public:
  using eCategoryChange = UIEntry_GuildTrade_eCategoryChange;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildTrade>& f);
  void Setup(const engine::AnyArgs& args_) override;
  // The lobby forwards the view switches to the tab, shown or not.
  void OnChangeCategory(eCategoryChange category, const TradeShipPtr& ship);

  engine::Ref<UIEntry_GuildTradePier> _uiEntryPier;
  engine::Ref<UIEntry_GuildTradeField> _uiEntryField;
  engine::Ref<UIEntry_GuildTradeShip> _uiEntryShip;
};

// The repair kits of the guild storage: a kit list, then the count popup.
void OpenGuildTradeRepair(const TradeShipPtr& ship, const TradeSlotPtr& slot, std::function<void()> done);

// A trade ship item's details; opened from the pier's ship chooser it also
// docks the ship there.
class UIPopup_GuildShip : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildShip, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildShip>& f);
  // [ship item, optional pier, completion].
  void Open(engine::AnyArgs args_) override;
  void SetUI(const TradeShipPtr& ship);
  // What the last opening gave: the ship item, the pier and the completion.
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  const TradeSlotPtr& RegistSlotData() const { return _registSlotData; }
  const std::function<void()>& Act() const { return _act; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnEnter;
  engine::Ref<Arvelin::UIButton> _btnUpGrade;
  engine::Ref<engine::Image> _imgBG;
  engine::Ref<engine::Image> _imgShip;
  engine::Ref<engine::Text> _txtShipName;
  engine::Ref<engine::Text> _txtdetailTitle;
  engine::Ref<engine::Text> _txtdetail;
  engine::Ref<engine::Text> _txtdetail2;
  engine::Ref<engine::Text> _txtdetail3;
  engine::Ref<engine::Text> _txtdetail4;
  engine::Ref<engine::Text> _txtDurability;
  engine::Ref<engine::Slider> _sldDurability;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClickEnter();
  void ShowRecord(const tbl::cTradeShipBasicTable_Record& record);

  std::shared_ptr<cItemData> _itemData;
  TradeSlotPtr _registSlotData;
  std::function<void()> _act;
  std::vector<engine::RoutineHandle> _loads;
};

// A hero of the boarding popup, covered where it cannot be picked.
class UISlot_GuildTradeCharacterSlot : public UISlot_CharacterIcon {
  VORN_ENGINE_TYPE(UISlot_GuildTradeCharacterSlot, UISlot_CharacterIcon)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildTradeCharacterSlot>& f);
  // [hero or none, none, tap taking the hero, optional picked (bool)].
  void Setup(const engine::AnyArgs& args_) override;
  void SlotBlind();
  void OnClick_Selected() override;
  bool IsBlind() const;

  engine::Ref<engine::Image> _objBlind;
  engine::Ref<engine::Text> _txtState;
};

// Heroes to put aboard a ship that waits for boarding.
class UIPopup_GuildTradeSelect : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildTradeSelect, Arvelin::UIPopup)

 public:
  static constexpr size_t kSlots = 5;
  using Hero = std::shared_ptr<cCharacterData>;
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildTradeSelect>& f);
  // [ship].
  void Open(engine::AnyArgs args_) override;
  void ClickCharSlot(const Hero& hero);
  void ClickRemoveChar(const Hero& hero);
  void FieldInfoAct(const TradeShipPtr& ship);
  void SetCharacterScroll(bool isInit);
  void RemoveAllSet();
  void SetAutoCharSet();
  int32_t IsFitConditionCount(const tbl::cCharacterBasicTable_Record& hero) const;
  const std::vector<uint64_t>& RegistChars() const { return _registChars; }

  std::array<engine::Ref<UISlot_GuildTradeCharacterSlot>, kSlots> _charSlots;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnAutoSet;
  engine::Ref<Arvelin::UIButton> _btnRemoveSet;
  engine::Ref<UILoopVerticalScrollRect> _charScroll;
  engine::Ref<UISlot_GuildTradeField> _slotField;

 protected:
  void Awake() override;

 private:
  int64_t FamilyLimit() const;
  void SetSlot(size_t i, const Hero& hero);
  void ClearSlot(size_t i);
  Hero HeroOf(uint64_t uid) const;

  TradeShipPtr _curTradeShip;
  std::vector<uint64_t> _registChars;
};

// The trade windows' and cells' templates.
void RegisterGuildTradeTemplates();
// A destination cell nested in another template, with its condition parts.
UISlot_GuildTradeField* BuildGuildTradeFieldAt(engine::TemplateContext& t, const std::string& path);
// The trade tab as the lobby's template leaves it.
void FinishGuildTradePage(UIEntry_GuildTrade& page);

}  // namespace VORN
