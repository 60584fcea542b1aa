/*
 * Lets the player spend experience cards on a hero and previews the level they would give. The
 * popup hands the hero and a close callback to its entry, whose Setup reads the experience rows,
 * the tier cap and the cards held. Card presses and auto select change the counts in _expCardDatas
 * and the running _totalAddExp. SetExpTable derives _band from that total, so it has to run before
 * SetupLevelUI and the level-up click, which read the band. The chosen counts go to the server,
 * and a successful reply either closes the window or leads to the reward page.
 */
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/PopupServices.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"

namespace VORN {

namespace growth_levelup_types {
VORN_REGISTER_TYPE(UIEntry_CharacterLevelUp)
VORN_REGISTER_TYPE(UIPopup_CharacterLevelUP)
}  // namespace growth_levelup_types

namespace {

using growth::ExpCard;

// Groups the digits by thousands and keeps a lone zero: 1234567 gives "1,234,567" and 0 gives "0".
std::string ExpMoney(int64_t value) { return runtime::Format("{0:###,##0}", {value}); }

// The last level of the tier `level` lies in; none for a level without a row.
std::optional<int32_t> TierLastLevel(int32_t level) {
  // The lookup throws for a level without a row. The exception ends here because the callers
  // differ: SetExpTable falls back to the hero's own level, while CalculAutoSelect logs and gives
  // up.
  try {
    return TableManager::Character::GetTierLastLevel(level)->CHARACTER_LEVEL;
  } catch (const runtime::KeyNotFoundException&) {
    return std::nullopt;
  }
}

const engine::Color kWhite(1, 1, 1, 1);

engine::Color LevelUpFace() {
  engine::Color c = kWhite;
  engine::ColorUtility::TryParseHtmlString("#C8AF7D", c);
  return c;
}

}  // namespace

// --- Entry ------------------------------------------------------------------------------

void UIEntry_CharacterLevelUp::DeclareFields(engine::WidgetFields<UIEntry_CharacterLevelUp>& f) {
  using E = UIEntry_CharacterLevelUp;
  // The window template sets this list's size again, to 180 per visible card.
  LoopListField(f, "_expItems", &E::_expItems,
                {"UISlot_LevelUpCard", {800.0f, 200.0f}, LoopScrollRectDirection::Horizontal});
  f.Field("_txtItemAddExpValue", &E::_txtItemAddExpValue);
  f.Field("_txtCurLv", &E::_txtCurLv);
  f.Field("_txtAddLv", &E::_txtAddLv);
  f.Field("_txtTotalAddExp", &E::_txtTotalAddExp);
  f.Field("_txtExpResult", &E::_txtExpResult);
  f.Field("_sldExpResultProgress", &E::_sldExpResultProgress);
  f.Field("_btnAutoSelect", &E::_btnAutoSelect);
  // The slash paths lead to children of the button. They are bound on their own because the
  // refresh methods tint the picture and the text to show whether the button works.
  f.Field("_btnAutoSelect/_imgAutoSelect", &E::_imgAutoSelect);
  f.Field("_btnAutoSelect/_txtAutoSelect", &E::_txtAutoSelect);
  f.Field("_btnLevelUp", &E::_btnLevelUp);
  f.Field("_btnLevelUp/_imgLevelUp", &E::_imgLevelUp);
  f.Field("_btnLevelUp/_imgLevelUpIcon", &E::_imgLevelUpIcon);
  f.Field("_btnLevelUp/_txtLevelUp", &E::_txtLevelUp);
  f.Field("_btnClose", &E::_btnClose);
}

UIEntry_CharacterLevelUp::UIEntry_CharacterLevelUp() = default;
UIEntry_CharacterLevelUp::~UIEntry_CharacterLevelUp() = default;

// Collects the experience items from the item table once; how many the player holds is filled in
// later, by SetExpCardUI, on every Setup.
void UIEntry_CharacterLevelUp::Awake() {
  Arvelin::UIEntry::Awake();
  std::vector<growth::CardKind> kinds;
  const auto* items = TableManager::itemBasicTable();
  const auto* functions = TableManager::itemFunctionTable();
  if (items && items->Records()) {
    for (const auto& e : *items->Records()) {
      const auto& item = *e.value;
      if (item.ITEM_TYPE_02 != eNetItemSubType::EXP_ITEM) continue;
      growth::CardKind kind{item.ITEM_INDEX, static_cast<int32_t>(item.ITEM_GRADE_TYPE), std::nullopt};
      std::shared_ptr<tbl::cItemFunctionTable_Record> fn;
      // An item without a function row keeps an empty exp and is still handed to BuildCardList.
      if (functions && functions->TryGetRecord(tbl::cItemFunctionTable_Key(item.ITEM_INDEX), fn) && fn)
        kind.exp = fn->ITEM_FUNCTION_VALUE_01;
      kinds.push_back(kind);
    }
  }
  _expCardDatas = growth::BuildCardList(std::move(kinds));
}

// The listeners hold a Ref and test it before use, since a click may come when the entry is gone.
// Auto select and level up are also gated by their enable flags: the refresh methods only recolour
// those buttons, so a greyed one can still receive the click.
engine::Routine UIEntry_CharacterLevelUp::Start() {
  engine::Ref<UIEntry_CharacterLevelUp> self(this);
  if (_btnAutoSelect)
    _btnAutoSelect->onClick().AddListener([self] {
      if (self && self->_isAutoSelectEnable) self->CalculAutoSelect();
    });
  if (_btnLevelUp)
    _btnLevelUp->onClick().AddListener([self] {
      if (self && self->_isLevelUpEnable) self->OnClickLevelUp();
    });
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (!self) return;
      // The owner's callback closes the whole window. An entry set up without one just hides
      // itself.
      if (self->onClose) {
        self->onClose();
      } else {
        self->gameObject()->SetActive(false);
      }
    });
  co_return;
}

void UIEntry_CharacterLevelUp::OnDestroy() {
  onClose = nullptr;
  _characterData = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Clears the total, the band and the touch but not the cards' use counts; SetExpCardUI zeroes
// those. Setup runs both, as a total that disagrees with the counts would give a wrong preview.
void UIEntry_CharacterLevelUp::ResetChoice() {
  if (_txtAddLv) _txtAddLv->SetText("+0");
  if (_txtTotalAddExp) _txtTotalAddExp->SetText("+0");
  _curSelectExpCardIndex = 0;
  _totalAddExp = 0;
  _band = {};
  _touch = {};
  _isTouch = false;
}

// Expects [hero, close callback]; the shared index carries the reading position from one argument
// to the next. The order of the steps matters: the choice is reset first, then come the level rows
// and the tier, then the band built from them, then the cards, and last the labels that read the
// band. Without a hero, or without an experience row for its best level, the entry hides itself.
void UIEntry_CharacterLevelUp::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _characterData = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  onClose = Extensions::ParseParameter<std::function<void()>>(args_, index, nullptr);
  gameObject()->SetActive(true);
  ResetChoice();
  if (!_characterData) {
    gameObject()->SetActive(false);
    return;
  }
  // The experience rows, in table order, as the rules read them.
  _levels.clear();
  if (const auto* exps = TableManager::characterExpTable(); exps && exps->Records())
    for (const auto& e : *exps->Records())
      _levels.push_back({e.value->CHARACTER_LEVEL, e.value->CHARACTER_EXP, e.value->TIER_TYPE});
  const int32_t best = _characterData->BestLevel();
  if (!growth::LevelRow(_levels, best)) {
    MyDebug::LogErrorFormat("UIEntry_CharacterLevelUp : no experience row for level {0}", {best});
    gameObject()->SetActive(false);
    return;
  }
  // The cap and the tier follow BestLevel(), whereas the level labels count from Level().
  _curTierMaxLevelExp = TableManager::Character::GetCurTierMaxExp(best);
  _characterTierType = TableManager::Character::LevelToTier(best);
  SetExpTable();
  SetExpCardUI();
  SetupLevelUI();
}

// Adds up stack sizes, not stacks: two stacks of 30 and 12 give 42. The bag is read afresh on each
// call, and without a data manager the count is 0.
int64_t UIEntry_CharacterLevelUp::HeldCount(int64_t itemIndex) const {
  DataManager* dm = DataManager::inst();
  if (!dm) return 0;
  // Every stack of the kind counts; locked stacks are kept out.
  const cInventoryData& bag = dm->inventoryData();
  int64_t count = 0;
  for (uint64_t uid : bag.GetInvenItems(itemIndex, true))
    if (const auto item = bag.GetInvenItem(uid)) count += item->StackCount();
  return count;
}

// Finds the experience rows around the total the hero would have, its own experience plus the
// chosen cards. The band so far goes in as the last argument, so a new hero needs ResetChoice
// first. Call this after each change of _totalAddExp.
void UIEntry_CharacterLevelUp::SetExpTable() {
  if (!_characterData) return;
  const int64_t total = _characterData->Exp() + _totalAddExp;
  const int32_t level = _characterData->Level();
  _band = growth::PreviewBand(_levels, total, TierLastLevel(level).value_or(level), _characterTierType, _band);
}

// Each row is [position, card, press callback, release callback]. StoreRow relies on the card
// being second, so the two must change together.
void UIEntry_CharacterLevelUp::SetExpCardUI() {
  std::vector<engine::AnyList> rows;
  rows.reserve(_expCardDatas.size());
  engine::Ref<UIEntry_CharacterLevelUp> self(this);
  const UISlot_LevelUpCard::PointerDown down = [self](UISlot_LevelUpCard* slot, bool isAdd, int32_t position) {
    if (self) self->CardPointerDown(slot, isAdd, position);
  };
  const UISlot_LevelUpCard::PointerUp up = [self] {
    if (self) self->CardPointerUp();
  };
  for (size_t i = 0; i < _expCardDatas.size(); ++i) {
    ExpCard& card = _expCardDatas[i];
    // The use count starts at 0 to match the total that ResetChoice cleared. Both counts are set
    // before the card goes into its row.
    card.useCount = 0;
    card.haveCount = HeldCount(card.itemIndex);
    rows.push_back(engine::AnyList{engine::Any(static_cast<int32_t>(i)), engine::Any(card), engine::Any(down),
                                   engine::Any(up)});
  }
  // The rows have to be in the list before RefreshAutoSelectActive runs, because that method looks
  // for cells and may refill the list.
  if (_expItems) _expItems->InitItemSetupArguments(rows);
  if (_txtItemAddExpValue) _txtItemAddExpValue->SetText("0");
  RefreshAutoSelectActive();
  RefreshCharacterLevelUpActive();
}

// Shows progress inside the current band, not the running total. With a previous row at 1,000, a
// current row at 1,500 and a total of 1,200, the text is "200 / 500" and the slider stands at 200
// of 500. Without a previous row the band starts at 0. A hero at level 10 whose band has reached
// level 12 shows "+2".
void UIEntry_CharacterLevelUp::SetupLevelUI() {
  if (!_characterData || !_band.cur) return;
  const int64_t total = _characterData->Exp() + _totalAddExp;
  const int64_t p = _band.pre ? _band.pre->exp : 0;
  const int64_t c = _band.cur->exp;
  if (_txtCurLv) _txtCurLv->SetText("LV." + std::to_string(_characterData->Level()));
  if (_txtAddLv) _txtAddLv->SetText(runtime::Format("+{0}", {int64_t{_band.cur->level} - _characterData->Level()}));
  if (_txtTotalAddExp) _txtTotalAddExp->SetText("+" + ExpMoney(_totalAddExp));
  if (_txtExpResult) _txtExpResult->SetText(ExpMoney(total - p) + " / " + ExpMoney(c - p));
  if (_sldExpResultProgress) {
    // The maximum goes first, so the value is set against the new band's range.
    _sldExpResultProgress->SetMaxValue(static_cast<float>(c - p));
    _sldExpResultProgress->SetValueWithoutNotify(static_cast<float>(total - p));
  }
}

// Returns the cell showing the item, and may move the list to get it: when no active cell matches,
// the list is refilled from that card's position and searched once more. The result is null for an
// item not among the cards, or when the refill still yields no cell. Callers that must keep the
// scroll position have to save it themselves.
UISlot_LevelUpCard* UIEntry_CharacterLevelUp::GetViewExpItemSlot(int64_t itemIndex) {
  if (!_expItems) return nullptr;
  const auto find = [&]() -> UISlot_LevelUpCard* {
    for (const auto& cell : _expItems->ViewItemList()) {
      // An inactive cell does not count, even if its item index matches.
      auto* slot = dynamic_cast<UISlot_LevelUpCard*>(cell.Get());
      if (slot && slot->gameObject()->activeSelf() && slot->ItemIdx() == itemIndex) return slot;
    }
    return nullptr;
  };
  if (auto* slot = find()) return slot;
  for (size_t i = 0; i < _expCardDatas.size(); ++i) {
    if (_expCardDatas[i].itemIndex != itemIndex) continue;
    ++_refills;
    _expItems->RefillCells(static_cast<int>(i));
    return find();
  }
  return nullptr;
}

void UIEntry_CharacterLevelUp::UpdateSlot(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= _expCardDatas.size()) return;
  const ExpCard& card = _expCardDatas[static_cast<size_t>(position)];
  // The row is stored before the cell is looked up, since the lookup may refill the list from the
  // rows and would then show the old count.
  StoreRow(position);
  if (auto* slot = GetViewExpItemSlot(card.itemIndex)) slot->UpdateUI(card);
}

// Puts the card's present state into its list row, so that a later refresh or refill shows the
// right count. A negative position becomes a huge size_t and fails the size check.
void UIEntry_CharacterLevelUp::StoreRow(int32_t position) {
  if (!_expItems) return;
  auto& rows = _expItems->ItemSetupArgList();
  if (static_cast<size_t>(position) < rows.size() && rows[static_cast<size_t>(position)].size() > 1)
    rows[static_cast<size_t>(position)][1] = engine::Any(_expCardDatas[static_cast<size_t>(position)]);
}

// Replaces the present choice instead of adding to it. The target is the distance to the last
// level of the hero's tier: with 5,000 in that row and a hero at 4,200, AutoSelect is asked for
// 800. If the tier or its row can't be found, the choice stays as it was.
void UIEntry_CharacterLevelUp::CalculAutoSelect() {
  if (!_characterData) return;
  const auto cap = TierLastLevel(_characterData->Level());
  const growth::ExpLevel* capRow = cap ? growth::LevelRow(_levels, *cap) : nullptr;
  if (!capRow) {
    MyDebug::LogErrorFormat("UIEntry_CharacterLevelUp : no experience row for level {0}", {_characterData->Level()});
    return;
  }
  std::vector<int64_t> held;
  held.reserve(_expCardDatas.size());
  for (const ExpCard& card : _expCardDatas) held.push_back(HeldCount(card.itemIndex));
  const auto choice = growth::AutoSelect(_expCardDatas, held, capRow->exp - _characterData->Exp());
  _totalAddExp = choice.totalAddExp;
  _curSelectExpCardIndex = choice.lastIndex;
  // Each visited card is brought into view, so the list stays where the last
  // one put it.
  for (int32_t position : choice.visited) UpdateSlot(position);
  // From here on the order is total, band, labels: SetupLevelUI would otherwise print the new
  // total against the old band.
  SetExpTable();
  if (_expItems) _expItems->RefreshCells();
  SetupLevelUI();
  RefreshAutoSelectActive();
  RefreshCharacterLevelUpActive();
}

// Starts a press: remembers the card and the direction, which then hold for every count change
// until the release. The count itself is not changed here; Update and CardPointerUp do that. A
// position outside the card list is ignored.
void UIEntry_CharacterLevelUp::CardPointerDown(UISlot_LevelUpCard* slot, bool isAdd, int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= _expCardDatas.size()) return;
  _curSelectExpCardIndex = position;
  // The old highlight goes off before the new one goes on, so pressing the same card twice leaves
  // it highlighted.
  if (_curSelectSlot && _curSelectSlot->ObjSelect()) _curSelectSlot->ObjSelect()->gameObject()->SetActive(false);
  _curSelectSlot = slot;
  if (slot && slot->ObjSelect()) slot->ObjSelect()->gameObject()->SetActive(true);
  if (_txtItemAddExpValue) _txtItemAddExpValue->SetText(ExpMoney(_expCardDatas[static_cast<size_t>(position)].addExpValue));
  _touch = {};
  _isTouch = true;
  _isAddTouch = isAdd;
}

// Applies whatever count the release still yields, then ends the press. A release without a press
// before it does nothing.
void UIEntry_CharacterLevelUp::CardPointerUp() {
  if (!_isTouch) return;
  if (const int32_t k = _touch.Release(); k != 0) SetCurSelectCardCountControl(k);
  _isTouch = false;
}

// While a button is held, the touch state gets the frame time and answers with the number of cards
// to change by, 0 on frames where nothing is due.
void UIEntry_CharacterLevelUp::Update() {
  if (!_isTouch) return;
  if (const int32_t k = _touch.Step(engine::Time::deltaTime()); k != 0) SetCurSelectCardCountControl(k);
}

// Both the held press and the release end up here. The room left is the tier's cap minus the
// hero's experience, for example 5,000 - 4,200 = 800. When ChangeCount refuses, nothing is
// redrawn.
void UIEntry_CharacterLevelUp::SetCurSelectCardCountControl(int32_t k) {
  if (!_characterData || _curSelectExpCardIndex < 0 ||
      static_cast<size_t>(_curSelectExpCardIndex) >= _expCardDatas.size())
    return;
  ExpCard& card = _expCardDatas[static_cast<size_t>(_curSelectExpCardIndex)];
  if (!growth::ChangeCount(card, _isAddTouch, k, _totalAddExp, _curTierMaxLevelExp - _characterData->Exp())) return;
  // Has to come before the refresh, which sets the cells up from the stored rows.
  StoreRow(_curSelectExpCardIndex);
  RefreshUIFromUseItemCountChange();
}

void UIEntry_CharacterLevelUp::RefreshUIFromUseItemCountChange() {
  // The scroll position is kept and put back at the end because RefreshAutoSelectActive may refill
  // the list; without this the list could jump under the player's finger.
  const float scroll = _expItems ? _expItems->horizontalNormalizedPosition() : 0.0f;
  SetExpTable();
  if (_expItems) _expItems->RefreshCells();
  SetupLevelUI();
  RefreshAutoSelectActive();
  RefreshCharacterLevelUpActive();
  if (_expItems) _expItems->SetHorizontalNormalizedPosition(scroll);
}

// Auto select is on as soon as one kind of card is held. The walk also brings each card it passes
// into view, so with held counts 0, 0 and 5 it stops at the third card and the list may have moved
// there.
void UIEntry_CharacterLevelUp::RefreshAutoSelectActive() {
  _isAutoSelectEnable = false;
  for (const ExpCard& card : _expCardDatas) {
    GetViewExpItemSlot(card.itemIndex);
    if (card.haveCount > 0) {
      _isAutoSelectEnable = true;
      break;
    }
  }
  const engine::Color face = _isAutoSelectEnable ? kWhite : UISettings::COLOR_UI_DISABLE();
  if (_imgAutoSelect) _imgAutoSelect->SetColor(face);
  if (_txtAutoSelect) _txtAutoSelect->SetColor(face);
}

// Level up is on while the chosen cards add any experience.
void UIEntry_CharacterLevelUp::RefreshCharacterLevelUpActive() {
  _isLevelUpEnable = _totalAddExp != 0;
  const engine::Color& off = UISettings::COLOR_UI_DISABLE();
  if (_imgLevelUp) _imgLevelUp->SetColor(_isLevelUpEnable ? kWhite : off);
  if (_imgLevelUpIcon) _imgLevelUpIcon->SetColor(_isLevelUpEnable ? LevelUpFace() : off);
  if (_txtLevelUp) _txtLevelUp->SetColor(_isLevelUpEnable ? LevelUpFace() : off);
}

// Checks the choice against the end of the previewed band before anything is sent. The outcome is
// one of three: send at once, show the level limit notice, or ask the player to accept the
// experience that would be lost.
void UIEntry_CharacterLevelUp::OnClickLevelUp() {
  if (!_characterData || !_band.cur) return;
  const auto decision = growth::Wasted(_characterData->Exp(), _totalAddExp, _band.cur->exp);
  using Kind = growth::LevelUpDecision::Kind;
  if (decision.kind == Kind::Send) {
    SendPkt_ItemUseCharacterExp();
    return;
  }
  if (decision.kind == Kind::LimitLevel) {
    growth_ui::OpenNotice("ERRMSG_LIMIT_LEVEL");
    return;
  }
  DialogSetup d;
  {
    d.title = TableManager::GetLocalizeString("UI_POPUP_INVEN_NOTIFICATION_TOP");
    d.contents = TableManager::GetLocalizeString("UI_POPUP_INVEN_EXPITEM_TEXT", {ExpMoney(decision.wasted)});
    d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
    d.buttonTexts = {TableManager::GetLocalizeString("UI_CANCEL_BUTTON"),
                     TableManager::GetLocalizeString("UI_POPUP_INVEN_CHECK_BUTTON")};
    engine::Ref<UIEntry_CharacterLevelUp> self(this);
    // Either button closes the dialog, but just the right one sends. The entry is tested again
    // because it may be gone by the time the player answers.
    d.onClickAction = [self](eDialogButtonType button) {
      Utils::Popups().CloseDialog(eDialogWindow::Common);
      if (self && button == eDialogButtonType::RightButton) self->SendPkt_ItemUseCharacterExp();
    };
  }
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(d));
}

// Sends item indices and counts, not experience; the new level comes from the reply. Cards with no
// use count are left out.
void UIEntry_CharacterLevelUp::SendPkt_ItemUseCharacterExp() {
  if (!_characterData) return;
  NetPacket::NetList<std::shared_ptr<NetPacket::sNetItemIdxCntT>> list;
  for (const ExpCard& card : _expCardDatas) {
    if (card.useCount <= 0) continue;
    auto entry = std::make_shared<NetPacket::sNetItemIdxCntT>();
    entry->ItemIdx = card.itemIndex;
    entry->ItemCnt = card.useCount;
    list.push_back(std::move(entry));
  }
  // Noted before sending, because by the time the handler compares levels the data manager has
  // already taken in the reply.
  _packetSendBeforeCharacterLv = _characterData->Level();
  engine::Ref<UIEntry_CharacterLevelUp> self(this);
  NetworkManager::inst().SendItemUseCharacterExp(
      _characterData->Uid(), std::move(list), [self](std::shared_ptr<NetPacket::C2S::sNetRecv_ItemUseCharacterExpT> reply) {
        // An empty reply is dropped without a message, and the choice stays on screen.
        if (!reply) return;
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogErrorFormat("RecvPkt_ItemUseCharacterExp ({0})", {EnumNameeNetResultType(reply->Result)});
          // A refusal is shown; the choice and the buttons stay.
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        // The player's data is updated before the entry is tested, so the result is kept even if
        // the window was closed in the meantime.
        if (DataManager* dm = DataManager::inst()) dm->RecvPkt_ItemUseCharacterExp(*reply);
        MyDebug::LogNet("RecvPkt_ItemUseCharacterExp (SUCCESS)");
        if (!self) return;
        // Experience was gained but no level, so there is no reward page to show and the whole
        // window closes.
        if (reply->Level == self->_packetSendBeforeCharacterLv) {
          UIManager::CloseWindow<UIPopup_CharacterLevelUP>(false);
          return;
        }
        // The level changed: the entry makes room for the reward page, which gets the hero's table
        // index and both levels, for example 10 and 12.
        self->gameObject()->SetActive(false);
        if (self->_characterLevelUpReward && self->_characterData)
          self->_characterLevelUpReward->Setup(engine::AnyList{engine::Any(self->_characterData->TableIndex()),
                                                               engine::Any(self->_packetSendBeforeCharacterLv),
                                                               engine::Any(static_cast<int32_t>(reply->Level))});
      });
  MyDebug::LogNet("SendPkt_ItemUseCharacterExp (SUCCESS)");
}

// --- Popup ---------------------------------------------------------------------------------

// The entry is built by the template with its cells and result page.
void UIPopup_CharacterLevelUP::DeclareFields(engine::WidgetFields<UIPopup_CharacterLevelUP>&) {}

VORN_OPEN_SHAPE(UIPopup_CharacterLevelUP, Opt<std::shared_ptr<cCharacterData>>)
void UIPopup_CharacterLevelUP::Open(engine::AnyArgs args_) {
  // Shows the entry and hides the reward page each time, since the last level-up may have left
  // them the other way round. The close callback holds a Ref to the popup and tests it before use.
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  _charInfo = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  if (!_info) return;
  _info->gameObject()->SetActive(true);
  if (_info->_characterLevelUpReward) _info->_characterLevelUpReward->gameObject()->SetActive(false);
  engine::Ref<UIPopup_CharacterLevelUP> self(this);
  _info->Setup(engine::AnyList{engine::Any(_charInfo), engine::Any(std::function<void()>([self] {
                                 if (self) self->OnClick_Close();
                               }))});
}

void UIPopup_CharacterLevelUP::OnClick_Close() {
  if (_info) _info->gameObject()->SetActive(false);
  UIManager::CloseWindow<UIPopup_CharacterLevelUP>(false);
}

// Returns false and opens nothing when the hero can be promoted instead. Without a hero, level 1
// and experience 1 stand in for that check.
bool OpenUI_CharacterLevelUP(const std::shared_ptr<cCharacterData>& hero) {
  const int32_t level = hero ? hero->Level() : 1;
  const int64_t exp = hero ? hero->Exp() : 1;
  if (TableManager::Character::IsPromotionPossible(level, exp)) return false;
  UIManager::OpenWindow<UIPopup_CharacterLevelUP>(engine::AnyList{engine::Any(hero)});
  return true;
}

void RegisterCharacterLevelUpTemplates() {
  // The card cell: a fixed width in the list, plus and minus apart.
  engine::Templates::RegisterDefault<UISlot_LevelUpCard>(
      [](engine::TemplateContext& t) {
        // The size is given twice: the rect gets it directly, and the layout element reports it to
        // the list's layout as the preferred size.
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({180.0f, 200.0f});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 180.0f;
        le->preferredHeight = 200.0f;
      },
      [](engine::TemplateContext&, UISlot_LevelUpCard& s) {
        // The centres are 100 apart and each button is 60 wide, which leaves a gap of 40 between
        // plus and minus.
        growth_ui::Place(s._btnPlus.Get(), {50.0f, -60.0f}, {60.0f, 60.0f});
        growth_ui::Place(s._btnMinus.Get(), {-50.0f, -60.0f}, {60.0f, 60.0f});
      });
  RegisterWindowTemplate<UIPopup_CharacterLevelUP>([](engine::TemplateContext& t, UIPopup_CharacterLevelUP& p) {
    // The template value "cards" sets the width of the list: the default of 4 gives 4 * 180 = 720.
    // The 180 must match the cell width above.
    const int visible = t.Value("cards", 4);
    engine::GameObject* infoGo = t.Child("_info");
    const bool wasActive = infoGo->activeSelf();
    // The entry stays inactive while its parts are placed and linked, and gets its former state
    // back at the end, so it does not run half built.
    infoGo->SetActive(false);
    // The card list shows `visible` cells at once.
    auto* info = t.Widget<UIEntry_CharacterLevelUp>("_info");
    if (info->_expItems)
      if (auto* rt = engine::EnsureRectTransform(info->_expItems->gameObject()))
        rt->SetSizeDelta({180.0f * static_cast<float>(visible), 200.0f});
    growth_ui::Place(info->_expItems.Get(), {0.0f, 200.0f}, {180.0f * static_cast<float>(visible), 200.0f});
    growth_ui::Place(info->_btnAutoSelect.Get(), {-200.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(info->_btnLevelUp.Get(), {200.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(info->_btnClose.Get(), {400.0f, 350.0f}, {60.0f, 60.0f});
    // The reward page is a sibling of the entry, so hiding the entry after a level-up leaves the
    // page visible. It starts hidden until a reply reports a new level.
    BuildCharacterLevelUpRewardAt(t, "_reward");
    info->_characterLevelUpReward = t.Child("_reward")->GetComponent<UIEntry_CharacterLevelUpReward>();
    t.Child("_reward")->SetActive(false);
    // Open does nothing more than its base call while this link is unset.
    p._info = info;
    infoGo->SetActive(wasActive);
  });
}

}  // namespace VORN
