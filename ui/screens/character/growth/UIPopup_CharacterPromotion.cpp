/*
 * Shows what a hero gains and pays for the next tier, asks the server for the promotion and
 * presents the result. The popup hands the hero's uid and a close action to the entry, whose Setup
 * reads the tables, fills the stat lines and starts loading the pictures. A successful reply goes
 * into DataManager first; then the entry passes its levels, pictures and close action to the
 * result page and hides itself. Callbacks that can run late hold an engine::Ref and test it,
 * because the widget may be gone by then. The template registration at the end wires popup, entry
 * and result page together.
 */
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"

#include <string>
#include <utility>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Costume_records.h"
#include "net/tcp/NetworkManager.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCharacterPromotionTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace growth_promotion_types {
VORN_REGISTER_TYPE(UIEntry_CharacterPromotionReward)
VORN_REGISTER_TYPE(UIEntry_CharacterPromotion)
VORN_REGISTER_TYPE(UIPopup_CharacterPromotion)
}  // namespace growth_promotion_types

namespace {

using LevelRecord = std::shared_ptr<tbl::cCharacterLevelTable_Record>;

// The result stays empty when the table is not loaded or has no row for this hero and tier, so
// callers test both tiers' rows before filling any line.
LevelRecord TierStats(int64_t characterIndex, eNetCharTierType tier) {
  LevelRecord r;
  if (const auto* t = TableManager::characterLevelTable()) t->TryGetRecord(characterIndex, tier, r);
  return r;
}

// The base value of a stat line's type; none for the types no line shows.
std::optional<int32_t> TierStat(const tbl::cCharacterLevelTable_Record& r, eNetAbilityType type) {
  // An empty optional means "not a stat shown here", which differs from a stat whose value is 0;
  // FillStatLines relies on that to still print zeros.
  switch (type) {
    case eNetAbilityType::MHP_IN: return r.MHP;
    case eNetAbilityType::MSP_IN: return r.MSP;
    case eNetAbilityType::HP_REGEN_IN: return r.HP_REGEN;
    case eNetAbilityType::SP_REGEN_IN: return r.SP_REGEN;
    case eNetAbilityType::ATK_IN: return r.ATK;
    case eNetAbilityType::HIT_IN: return r.HIT;
    case eNetAbilityType::CRI_IN: return r.CRI;
    case eNetAbilityType::DEF_IN: return r.DEF;
    case eNetAbilityType::EVA_IN: return r.EVA;
    default: return std::nullopt;
  }
}

// Shared by the entry and the result page; withAscend is true just for the entry, whose lines
// carry a marker for a rising stat.
void FillStatLines(std::vector<sPromotionStatusUI>& lines, const tbl::cCharacterLevelTable_Record& cur,
                   const tbl::cCharacterLevelTable_Record& next, bool withAscend) {
  for (auto& line : lines) {
    // The condition tests whether both optionals hold a value, not the numbers themselves, so a
    // stat going from 0 to 50 is written like any other.
    if (const auto a = TierStat(cur, line._valueType), b = TierStat(next, line._valueType); a && b) {
      const std::string nextText = runtime::Format("{0:N0}", {*b});
      if (line._txtCurValue) line._txtCurValue->SetText(runtime::Format("{0:N0}", {*a}));
      const bool up = *b > *a;
      // Only a real gain is colored: 100 to 120 gives a green 120 and, on the entry, the marker;
      // 100 to 100 stays plain and the marker is switched off, which also clears one left from an
      // earlier hero.
      if (line._txtNextValue) line._txtNextValue->SetText(up ? "<color=#56FF32>" + nextText + "</color>" : nextText);
      if (line._ascend) line._ascend->SetActive(withAscend && up);
    }
    // BuildLines creates the slots hidden and the entry's Setup hides them again, so this is the
    // step that makes a line appear.
    if (line._slot) line._slot->SetActive(true);
  }
}


// A null sprite is passed on to the image and so replaces the earlier picture, while a missing
// image is skipped.
void ShowPicture(Arvelin::UIImage* image, engine::Sprite* s) {
  if (image) image->SetSprite(s);
}

}  // namespace

// --- Result page -------------------------------------------------------------------

void UIEntry_CharacterPromotionReward::DeclareFields(engine::WidgetFields<UIEntry_CharacterPromotionReward>& f) {
  using E = UIEntry_CharacterPromotionReward;
  // Paths are relative to this entry's object. The stat lines are absent here because their number
  // is variable; the template registration fills _status through BuildLines.
  f.Field("_content", &E::_content);
  f.Field("_animation", &E::_animation);
  f.Field("_content/_scrollRect", &E::_scrollRect);
  f.Field("_content/_imgCurTierBg", &E::_imgCurTierBg);
  f.Field("_content/_imgNextTierBg", &E::_imgNextTierBg);
  f.Field("_content/_imgCurCharBg", &E::_imgCurCharBg);
  f.Field("_content/_imgNextCharBg", &E::_imgNextCharBg);
  f.Field("_content/_imgChar", &E::_imgChar);
  f.Field("_content/_txtCharLv", &E::_txtCharLv);
  f.Field("_content/_imgJob", &E::_imgJob);
  f.Field("_btnBackground", &E::_btnBackground);
  f.Field("_btnConfirm", &E::_btnConfirm);
}

// Confirm button and background share one action: hide the page, then run the close action
// received in Setup.
engine::Routine UIEntry_CharacterPromotionReward::Start() {
  engine::Ref<UIEntry_CharacterPromotionReward> self(this);
  const auto confirm = [self] {
    if (!self) return;
    self->gameObject()->SetActive(false);
    // Runs through a copy, since the action closes the popup and OnDestroy clears the member; the
    // function must not be destroyed while it is executing.
    if (auto done = self->_confirmCallback) done();
  };
  if (_btnBackground) _btnBackground->onClick().AddListener(confirm);
  if (_btnConfirm) _btnConfirm->onClick().AddListener(confirm);
  co_return;
}

void UIEntry_CharacterPromotionReward::OnDestroy() {
  _confirmCallback = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_CharacterPromotionReward::Setup(const engine::AnyArgs& args_) {
  gameObject()->SetActive(true);
  if (_animation) _animation->Stop();
  // Cleared before anything is looked up, so a Setup that stops early leaves both tiers at NONE
  // instead of those of the previous promotion.
  _characterGroupIndex = 0;
  _curLevel = _nextLevel = 0;
  _curTierType = _nextTierType = eNetCharTierType::NONE;
  GameServices::Sound().PlaySE(PROMOTION_SOUNDKEY);
  int index = 0;
  // Arguments are taken by position, with index carried from one read to the next. The order here
  // must match the list packed in SendPkt_CharacterPromotion; swapping two reads of the same type,
  // such as the sprites, would compile and show the wrong pictures.
  _characterGroupIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  _curLevel = Extensions::ParseParameter<int32_t>(args_, index, 0);
  _nextLevel = Extensions::ParseParameter<int32_t>(args_, index, 0);
  ShowPicture(_imgChar.Get(), Extensions::ParseParameter<engine::Sprite*>(args_, index, nullptr));
  ShowPicture(_imgJob.Get(), Extensions::ParseParameter<engine::Sprite*>(args_, index, nullptr));
  // The tier emblems go into the two CharBg images; the two TierBg images get no sprite, just a
  // tint from TierColor further down.
  ShowPicture(_imgCurCharBg.Get(), Extensions::ParseParameter<engine::Sprite*>(args_, index, nullptr));
  ShowPicture(_imgNextCharBg.Get(), Extensions::ParseParameter<engine::Sprite*>(args_, index, nullptr));
  _confirmCallback = Extensions::ParseParameter<std::function<void()>>(args_, index, nullptr);
  if (_txtCharLv) _txtCharLv->SetText("LV." + std::to_string(_nextLevel));
  const auto* exps = TableManager::characterExpTable();
  std::shared_ptr<tbl::cCharacterExpTable_Record> cur, next;
  // The page is given levels, not tiers, and derives the tiers from the experience rows. If level
  // 30 is the last of one tier, levels 30 and 31 yield the old and the new tier.
  if (!exps || !exps->TryGetRecord(_curLevel, cur) || !exps->TryGetRecord(_nextLevel, next) || !cur || !next) {
    MyDebug::LogErrorFormat("UIEntry_CharacterPromotionReward : no experience row for level {0} or {1}",
                            {_curLevel, _nextLevel});
    gameObject()->SetActive(false);
    return;
  }
  _curTierType = cur->TIER_TYPE;
  _nextTierType = next->TIER_TYPE;
  if (_imgCurTierBg) _imgCurTierBg->SetColor(growth::TierColor(_curTierType));
  if (_imgNextTierBg) _imgNextTierBg->SetColor(growth::TierColor(_nextTierType));
  const auto a = TierStats(_characterGroupIndex, _curTierType);
  const auto b = TierStats(_characterGroupIndex, _nextTierType);
  if (!a || !b) {
    gameObject()->SetActive(false);
    return;
  }
  FillStatLines(_status, *a, *b, false);
  if (_animation) _animation->Play();
  // Stops a reset still pending from an earlier Setup, so a page shown twice within the delay is
  // not scrolled back early by the first timer.
  StopRoutine(_scrollReset);
  _scrollReset = StartRoutine(ResetScrollLater());
}

// Puts the stat list back to its origin once kScrollResetDelay, one second, has passed since Setup
// started the animation.
engine::Routine UIEntry_CharacterPromotionReward::ResetScrollLater() {
  co_await engine::WaitForSeconds{kScrollResetDelay};
  if (_scrollRect) _scrollRect->SetAnchoredPosition({0.0f, 0.0f});
}

// --- Promotion entry -------------------------------------------------------------------

void UIEntry_CharacterPromotion::DeclareFields(engine::WidgetFields<UIEntry_CharacterPromotion>& f) {
  using E = UIEntry_CharacterPromotion;
  // The grade effect is a child of the item background image, so hiding that image in Setup hides
  // the effect as well. _status and _resultEntry are set by the template registration instead.
  f.Field("_scrollRect", &E::_scrollRect);
  f.Field("_btnBackground", &E::_btnBackground);
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_btnPromotion", &E::_btnPromotion);
  f.Field("_btnRequireItem", &E::_btnRequireItem);
  f.Field("_scrollRect/_imgCurGrade", &E::_imgCurGrade);
  f.Field("_scrollRect/_imgNextGrade", &E::_imgNextGrade);
  f.Field("_scrollRect/_txtCurGrade", &E::_txtCurGrade);
  f.Field("_scrollRect/_txtNextGrade", &E::_txtNextGrade);
  f.Field("_scrollRect/_imgChar", &E::_imgChar);
  f.Field("_scrollRect/_imgJob", &E::_imgJob);
  f.Field("_scrollRect/_imgRequireItemBg", &E::_imgRequireItemBg);
  f.Field("_scrollRect/_imgRequireItemBg/_requireItemBgAnim", &E::_requireItemBgAnim);
  f.Field("_scrollRect/_imgRequireItem", &E::_imgRequireItem);
  f.Field("_scrollRect/_txtRequireCount", &E::_txtRequireCount);
  f.Field("_scrollRect/_txtRequireVis", &E::_txtRequireVis);
}

engine::Routine UIEntry_CharacterPromotion::Start() {
  engine::Ref<UIEntry_CharacterPromotion> self(this);
  const auto close = [self] {
    if (self) self->OnClose();
  };
  if (_btnClose) _btnClose->onClick().AddListener(close);
  if (_btnBackground) _btnBackground->onClick().AddListener(close);
  if (_btnRequireItem)
    _btnRequireItem->onClick().AddListener([self] {
      // Setup resets _cost and SetRequireUI fills it, so a tap opens the tooltip only when a
      // required item is known. The item data is built from the table index alone, as it describes
      // a kind of item and not one in the bag.
      if (self && self->_cost.shownItem > 0)
        UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
            engine::AnyList{engine::Any(std::make_shared<cItemData>(self->_cost.shownItem))});
    });
  if (_btnPromotion)
    _btnPromotion->onClick().AddListener([self] {
      if (self) self->OnClickPromotion();
    });
  co_return;
}

void UIEntry_CharacterPromotion::OnDestroy() {
  onClose = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// The entry is reused between openings, so everything shown or remembered from the last hero is
// cleared before the new one is looked up.
void UIEntry_CharacterPromotion::Setup(const engine::AnyArgs& args_) {
  _characterBasicTableRecord = nullptr;
  _charUid = 0;
  _cost = {};
  _curTierType = _nextTierType = eNetCharTierType::NONE;
  _isCharacterUIComplete = _isRequireUIComplete = false;
  for (auto& line : _status)
    if (line._slot) line._slot->SetActive(false);
  if (_imgRequireItemBg) _imgRequireItemBg->gameObject()->SetActive(false);
  if (_imgRequireItem) _imgRequireItem->gameObject()->SetActive(false);
  if (_txtRequireCount) _txtRequireCount->SetText(std::string());
  if (_txtRequireVis) _txtRequireVis->SetText(std::string());
  gameObject()->SetActive(true);
  if (_resultEntry) _resultEntry->gameObject()->SetActive(false);
  // Needed on reuse: a successful promotion hides the entry with its buttons still disabled.
  SetButtonsInteractable(true);
  int index = 0;
  _charUid = Extensions::ParseParameter<uint64_t>(args_, index, 0);
  // Read before the first check that can fail, because OnClose uses it to shut the whole popup;
  // without it only this entry would be hidden.
  onClose = Extensions::ParseParameter<std::function<void()>>(args_, index, nullptr);
  DataManager* dm = DataManager::inst();
  const auto hero = dm ? dm->GetHaveCharacterData(_charUid) : nullptr;
  if (!hero) {
    OnClose();
    return;
  }
  _characterTableIndx = hero->TableIndex();
  _characterBasicTableRecord = hero->CharacterBasicTableRecord();
  _curLevel = hero->BestLevel();
  // Just passed on to the result page. The tier asked for comes from NextTier of the current one,
  // not from this level.
  _nextLevel = _curLevel + 1;
  std::shared_ptr<tbl::cCharacterExpTable_Record> row;
  const auto* exps = TableManager::characterExpTable();
  if (!_characterBasicTableRecord || !exps || !exps->TryGetRecord(_curLevel, row) || !row) {
    MyDebug::LogErrorFormat("UIEntry_CharacterPromotion : no hero or experience row for level {0}", {_curLevel});
    OnClose();
    return;
  }
  _curTierType = row->TIER_TYPE;
  _nextTierType = growth::NextTier(_curTierType);
  SetStatusUI();
  StartRoutine(SetCharacterUI());
  SetRequireUI();
  // Pictures load over several frames while costs are filled at once; the watcher waits for the
  // completion flags of both.
  StartRoutine(WatchCompletion());
}

void UIEntry_CharacterPromotion::SetStatusUI() {
  const auto a = TierStats(_characterTableIndx, _curTierType);
  const auto b = TierStats(_characterTableIndx, _nextTierType);
  // Without both rows the lines stay hidden, as Setup left them; the rest of the entry is still
  // filled.
  if (!a || !b) return;
  FillStatLines(_status, *a, *b, true);
}

// Loads the four pictures one after another, each wait ending before the next load starts. The
// completion flag follows the last of them and the tier names, so the scroll reset comes after the
// content is in place.
engine::Routine UIEntry_CharacterPromotion::SetCharacterUI() {
  engine::Ref<UIEntry_CharacterPromotion> self(this);
  auto showFace = [self](engine::Sprite* s) {
    if (self) ShowPicture(self->_imgChar.Get(), s);
  };
  co_await AssetManager::LoadPCFaceIcon(_characterTableIndx, std::move(showFace));
  auto showJob = [self](engine::Sprite* s) {
    if (self) ShowPicture(self->_imgJob.Get(), s);
  };
  co_await AssetManager::LoadJobIcon(_characterTableIndx, std::move(showJob), false);
  auto showCurTier = [self](engine::Sprite* s) {
    if (self) ShowPicture(self->_imgCurGrade.Get(), s);
  };
  co_await AssetManager::LoadTierBg(_curTierType, std::move(showCurTier));
  auto showNextTier = [self](engine::Sprite* s) {
    if (self) ShowPicture(self->_imgNextGrade.Get(), s);
  };
  co_await AssetManager::LoadTierBg(_nextTierType, std::move(showNextTier));
  if (_txtCurGrade) _txtCurGrade->SetText(TableManager::GetLocalizeString(growth::TierName(_curTierType)));
  if (_txtNextGrade) _txtNextGrade->SetText(TableManager::GetLocalizeString(growth::TierName(_nextTierType)));
  _isCharacterUIComplete = true;
}

void UIEntry_CharacterPromotion::SetRequireUI() {
  std::shared_ptr<tbl::cCharacterPromotionTable_Record> row;
  const auto* table = TableManager::characterPromotionTable();
  DataManager* dm = DataManager::inst();
  // Costs depend on the tier being entered and on the hero's CHARACTER_TYPE, so heroes of the same
  // type share a row.
  if (table && dm && _characterBasicTableRecord &&
      table->TryGetRecord(_nextTierType, _characterBasicTableRecord->CHARACTER_TYPE, row) && row) {
    const cInventoryData& bag = dm->inventoryData();
    // One required count covers both item columns. A zero second index means there is no second
    // item, so the bag is not asked and 0 is passed; PromotionRequirement settles which item is
    // shown and the held count that goes with it.
    const growth::PromotionRow r{row->REQUIRE_ITEM_INDEX_01_01, row->REQUIRE_ITEM_INDEX_01_02,
                                 row->REQUIRE_ITEM_COUNT_01, row->REQUIRE_MONEY, row->MONEY_TYPE};
    _cost = growth::PromotionRequirement(r, bag.GetInvenItemCnt(r.item1), r.item2 ? bag.GetInvenItemCnt(r.item2) : 0);
    if (_imgRequireItemBg) _imgRequireItemBg->gameObject()->SetActive(true);
    if (_imgRequireItem) _imgRequireItem->gameObject()->SetActive(true);
    std::shared_ptr<tbl::cItemBasicTable_Record> item;
    const auto* items = TableManager::itemBasicTable();
    if (items && items->TryGetRecord(_cost.shownItem, item) && item) {
      engine::Ref<UIEntry_CharacterPromotion> self(this);
      const auto grade = static_cast<int32_t>(item->ITEM_GRADE_TYPE);
      UIManager::LoadItemIcon(item, [self](engine::Sprite* s) {
        if (self) ShowPicture(self->_imgRequireItem.Get(), s);
      });
      // The effect starts in the same callback that sets the background, so it does not play over
      // an older picture. The grade is copied into the callback, which may run after this method
      // has returned.
      UIManager::LoadItemGradeBG(item, [self, grade](engine::Sprite* s) {
        if (!self) return;
        ShowPicture(self->_imgRequireItemBg.Get(), s);
        self->PlayGradeAnimation(grade);
      });
    } else {
      // An item without a table row gets empty pictures and a stopped effect, so nothing of the
      // previous item stays visible.
      ShowPicture(_imgRequireItem.Get(), nullptr);
      ShowPicture(_imgRequireItemBg.Get(), nullptr);
      if (_requireItemBgAnim) _requireItemBgAnim->SetEnabled(false);
    }
    if (_txtRequireCount) _txtRequireCount->SetText(growth::RequireCountText(_cost.held, _cost.required));
    if (_txtRequireVis) _txtRequireVis->SetText(runtime::Format("{0:###,##0}", {_cost.money}));
  } else {
    MyDebug::LogErrorFormat("UIEntry_CharacterPromotion : no promotion row for tier {0}",
                            {growth::TierName(_nextTierType)});
  }
  // Set even when no promotion row was found; otherwise isSetupComplete would stay false and
  // WatchCompletion would keep waiting.
  _isRequireUIComplete = true;
}

void UIEntry_CharacterPromotion::PlayGradeAnimation(int32_t grade) {
  // A grade outside the effect's six plays "Empty", so no earlier effect stays on.
  if (!_requireItemBgAnim) return;
  // Must come before Play, since an earlier item without a table row may have disabled the
  // animator.
  _requireItemBgAnim->SetEnabled(true);
  _requireItemBgAnim->Play(growth::GradeStateName(grade), 0, 0.0f);
}

engine::Routine UIEntry_CharacterPromotion::WatchCompletion() {
  engine::Ref<UIEntry_CharacterPromotion> self(this);
  // A destroyed entry also ends the wait, so the routine finishes instead of polling for flags
  // that can no longer be set.
  const engine::WaitUntil waited{[self] { return !self || self->isSetupComplete(); }};
  co_await waited;
  if (self && self->_scrollRect) self->_scrollRect->SetAnchoredPosition({0.0f, 0.0f});
}

void UIEntry_CharacterPromotion::SetButtonsInteractable(bool on) {
  for (Arvelin::UIButton* b : {_btnBackground.Get(), _btnClose.Get(), _btnPromotion.Get()})
    if (b) b->SetInteractable(on);
}

void UIEntry_CharacterPromotion::OnClickPromotion() {
  DataManager* dm = DataManager::inst();
  if (!dm || _charUid == 0) return;
  // CostCheck returns the text key of the notice, and an empty key means the costs are met. Money
  // is read at the click, while the item count is the one stored in _cost by Setup.
  if (const std::string key = growth::CostCheck(_cost, dm->GetCurrencyCount(_cost.currency)); !key.empty()) {
    growth_ui::OpenNotice(key);
    return;
  }
  // Disabled before sending so that a second tap cannot send a second request, and close and
  // background cannot shut the popup while the reply is pending. A refusal enables them again.
  SetButtonsInteractable(false);
  SendPkt_CharacterPromotion();
}

void UIEntry_CharacterPromotion::SendPkt_CharacterPromotion() {
  engine::Ref<UIEntry_CharacterPromotion> self(this);
  NetworkManager::inst().SendCharacterPromotion(
      _charUid, _nextTierType, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_CharacterPromotionT> reply) {
        if (!reply) return;
        if (reply->Result != eNetResultType::SUCCESS) {
          if (self) self->SetButtonsInteractable(true);
          MyDebug::LogErrorFormat("RecvPkt_CharacterPromotion ({0})", {EnumNameeNetResultType(reply->Result)});
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        DataManager* dm = DataManager::inst();
        // Applied before the test of self: the hero has been promoted on the server, so the local
        // data must follow even if the entry is already gone.
        if (dm) dm->RecvPkt_CharacterPromotion(*reply);
        MyDebug::LogNet("RecvPkt_CharacterPromotion (SUCCESS)");
        if (!self) return;
        if (auto* page = self->_resultEntry.Get()) {
          page->gameObject()->SetActive(true);
          const auto picture = [](const engine::Ref<Arvelin::UIImage>& image) -> engine::Sprite* {
            return image ? image->sprite() : nullptr;
          };
          // The pictures are taken from this entry's images, so the page loads nothing itself; one
          // not loaded yet arrives as whatever the image holds. onClose becomes the page's confirm
          // action, so confirming there closes the popup.
          page->Setup(engine::AnyList{engine::Any(self->_characterTableIndx), engine::Any(self->_curLevel),
                                      engine::Any(self->_nextLevel), engine::Any(picture(self->_imgChar)),
                                      engine::Any(picture(self->_imgJob)), engine::Any(picture(self->_imgCurGrade)),
                                      engine::Any(picture(self->_imgNextGrade)), engine::Any(self->onClose)});
        }
        if (self->_characterBasicTableRecord)
          SoundManager::PlayVoice_CharacterPromotion(std::string(self->_characterBasicTableRecord->CHARACTER_CODE));
        self->gameObject()->SetActive(false);
      });
  MyDebug::LogNet("SendPkt_CharacterPromotion (sent)");
}

void UIEntry_CharacterPromotion::OnClose() {
  if (onClose) {
    // Called through a copy, because closing the popup can lead to OnDestroy, which clears onClose
    // while it would still be running.
    auto close = onClose;
    close();
  } else {
    gameObject()->SetActive(false);
  }
}

// --- Popup -----------------------------------------------------------------------------

// The entry is built by the template with its lines and result page.
void UIPopup_CharacterPromotion::DeclareFields(engine::WidgetFields<UIPopup_CharacterPromotion>&) {}

// The shape names the one optional argument, the hero. Without one, uid 0 goes to the entry, and
// OnClickPromotion sends nothing for that uid.
VORN_OPEN_SHAPE(UIPopup_CharacterPromotion, Opt<std::shared_ptr<cCharacterData>>)
void UIPopup_CharacterPromotion::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  _charInfo = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  if (!_info) return;
  _info->gameObject()->SetActive(true);
  engine::Ref<UIPopup_CharacterPromotion> self(this);
  _info->Setup(engine::AnyList{engine::Any(_charInfo ? _charInfo->Uid() : uint64_t{0}),
                               engine::Any(std::function<void()>([self] {
                                 if (self) self->OnClick_Close();
                               }))});
}

// Reached from the entry's close button and background, from a failed Setup and from the result
// page's confirm, all through the action handed over in Open.
void UIPopup_CharacterPromotion::OnClick_Close() {
  if (_info) _info->gameObject()->SetActive(false);
  UIManager::CloseWindow<UIPopup_CharacterPromotion>(false);
}

bool OpenUI_CharacterPromotion(const std::shared_ptr<cCharacterData>& hero) {
  const int32_t level = hero ? hero->Level() : 1;
  const int64_t exp = hero ? hero->Exp() : 1;
  // Tested before opening, so a caller can use the false result to open something else, such as
  // the level-up popup.
  if (!TableManager::Character::IsPromotionPossible(level, exp)) return false;
  UIManager::OpenWindow<UIPopup_CharacterPromotion>(engine::AnyList{engine::Any(hero)});
  return true;
}

namespace {

std::vector<sPromotionStatusUI> BuildLines(engine::TemplateContext& t, const std::string& path, bool withAscend) {
  static const eNetAbilityType kTypes[] = {eNetAbilityType::MHP_IN, eNetAbilityType::MSP_IN, eNetAbilityType::ATK_IN,
                                           eNetAbilityType::DEF_IN, eNetAbilityType::HIT_IN, eNetAbilityType::EVA_IN};
  std::vector<sPromotionStatusUI> out;
  const int lines = t.Value("lines", static_cast<int>(std::size(kTypes)));
  for (int i = 0; i < lines; ++i) {
    const std::string at = path + "/_status/" + std::to_string(i);
    sPromotionStatusUI line;
    line._slot = t.Child(at);
    const auto fallback = static_cast<size_t>(i) < std::size(kTypes) ? kTypes[i] : eNetAbilityType::NONE;
    line._valueType = static_cast<eNetAbilityType>(
        t.Value("_status/" + std::to_string(i), static_cast<int32_t>(fallback)));
    line._txtCurValue = t.Widget<Arvelin::UITextTMP>(at + "/_txtCurValue");
    line._txtNextValue = t.Widget<Arvelin::UITextTMP>(at + "/_txtNextValue");
    if (withAscend) line._ascend = t.Child(at + "/_ascend");
    line._slot->SetActive(false);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace

void RegisterCharacterPromotionTemplates() {
  RegisterWindowTemplate<UIPopup_CharacterPromotion>([](engine::TemplateContext& t, UIPopup_CharacterPromotion& p) {
    engine::GameObject* infoGo = t.Child("_info");
    // The entry is kept inactive while its lines, buttons and result page are attached, then
    // returned to its former state, so it does not become active half wired.
    const bool wasActive = infoGo->activeSelf();
    infoGo->SetActive(false);
    auto* info = t.Widget<UIEntry_CharacterPromotion>("_info");
    info->_status = BuildLines(t, "_info/_scrollRect", true);
    // Behind the panel and over the whole screen: a tap beside the panel closes.
    const auto behind = [](Arvelin::UIButton* background) {
      if (!background) return;
      PlaceInParent(background->transform(), {0.0f, 0.0f}, {1280.0f, 720.0f});
      background->transform()->SetAsFirstSibling();
    };
    behind(info->_btnBackground.Get());
    growth_ui::Place(info->_btnClose.Get(), {400.0f, 350.0f}, {60.0f, 60.0f});
    growth_ui::Place(info->_btnPromotion.Get(), {200.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(info->_btnRequireItem.Get(), {-200.0f, -250.0f}, {100.0f, 100.0f});
    engine::GameObject* pageGo = t.Child("_result");
    auto* page = t.Widget<UIEntry_CharacterPromotionReward>("_result");
    page->_status = BuildLines(t, "_result/_content/_scrollRect", false);
    growth_ui::Place(page->_btnConfirm.Get(), {0.0f, -250.0f}, {160.0f, 60.0f});
    behind(page->_btnBackground.Get());
    // Hidden until a promotion succeeds. The page is a sibling of "_info", not its child, so it
    // stays visible when the entry hides itself.
    pageGo->SetActive(false);
    info->_resultEntry = page;
    p._info = info;
    infoGo->SetActive(wasActive);
  });
}

}  // namespace VORN
