/*
 * Shows the results of a draw as tiles, with a card and a model for a revealed hero. The number of
 * arguments given to Setup picks between one result and a whole batch, which runs as a coroutine.
 * RevealRoutine waits for a cut scene if there is one, then fills the card; the card's picture
 * load starts the animation, and an event in that animation shows the model. The window is told
 * when to offer the confirm button and supplies the per-item counts that ShownCount uses up tile
 * by tile. Sprites and models arrive through callbacks, which check their references before
 * touching the UI.
 */
#include "ui/hud/draw/UIEntry_GachaReward.h"

#include "engine/Animation.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/BaseAssetManager.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/AssetManager.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIShow.h"

namespace VORN {

namespace drawresult {

// A grade outside the listed ones gives fully transparent black, so text in that colour is
// invisible.
engine::Color FindGradeColor(eNetGradeType grade) {
  engine::Color c(0, 0, 0, 0);
  const char* html = nullptr;
  switch (grade) {
    case eNetGradeType::NORMAL: html = "#FFFFFF"; break;
    case eNetGradeType::MAGIC: html = "#69AF50"; break;
    case eNetGradeType::RARE: html = "#5A96E6"; break;
    case eNetGradeType::EPIC: html = "#D7A0FF"; break;
    case eNetGradeType::LEGENDARY: html = "#FAC337"; break;
    case eNetGradeType::MYTHIC: html = "#F07319"; break;
    default: return c;
  }
  engine::ColorUtility::TryParseHtmlString(html, c);
  return c;
}

// No colour means no effect: ItemSetup switches the particle object off for such grades.
std::optional<engine::Color> EffectColor(eNetGradeType grade) {
  if (grade == eNetGradeType::EPIC) return engine::Color(1, 0, 1, 1);
  if (grade == eNetGradeType::RARE) return engine::Color(0, 0, 1, 1);
  return std::nullopt;
}

// Lets the gauge climb tile by tile when one item was drawn several times. With 50 held, 20 still
// in overlap and two tiles of 10, the first shows 50 + 10 - 20 = 40 and leaves 10, the second
// shows 50 + 10 - 10 = 50 and leaves 0. An item without an entry shows what is held. Each call
// uses up part of the entry, so calling it again for the same tile changes the result.
int64_t ShownCount(int64_t held, int64_t count, int64_t idx, runtime::Dictionary<int64_t, int64_t>& overlap) {
  int64_t* left = overlap.Find(idx);
  if (!left) return held;
  const int64_t c = *left;
  // Counts come from the server: saturate rather than overflow.
  int64_t rest = 0, shown = 0;
  // A subtraction can overflow only when the two signs differ, so the sign of c tells which end
  // was passed.
  if (__builtin_sub_overflow(c, count, &rest)) rest = c < 0 ? INT64_MIN : INT64_MAX;
  *left = rest;
  if (__builtin_add_overflow(held, count, &shown) || __builtin_sub_overflow(shown, c, &shown)) return held;
  return shown;
}

namespace {

// The length of the white-space code point at s[i], or 0.
size_t SpaceAt(std::string_view s, size_t i) {
  // Goes through unsigned char because plain char may be signed, and 0xC2 would then never compare
  // equal. It does not check bounds; the tests on left before each use do.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const size_t left = s.size() - i;
  const unsigned char c = b(0);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  // The two-byte forms, U+0085 and U+00A0.
  if (c == 0xC2 && left >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
  if (left >= 3) {
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
      return 3;                                                 // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
  }
  return 0;
}

// The length of the white-space code point ending at s[end - 1], or 0.
size_t SpaceBefore(std::string_view s, size_t end) {
  // The length found must equal the step back. In " a", two bytes back from the end stands a space
  // of length 1, which does not reach the end and so does not count.
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}})
    if (end >= n && SpaceAt(s, end - n) == n) return n;
  return 0;
}

}  // namespace

// Strips both ends and keeps inner spaces; text of nothing but white space becomes empty. It works
// on whole UTF-8 code points, so a multi-byte character is not cut in half.
std::string TrimSpace(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end)
    if (const size_t n = SpaceAt(text, begin)) begin += n;
    else break;
  while (end > begin)
    if (const size_t n = SpaceBefore(text, end)) end -= n;
    else break;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace drawresult

namespace {

std::string Localized(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }

std::shared_ptr<tbl::cItemBasicTable_Record> ItemRowOf(int64_t index) {
  return detail::Row(TableManager::itemBasicTable(), tbl::cItemBasicTable_Key(index));
}

std::shared_ptr<tbl::cItemFunctionTable_Record> FunctionRowOf(int64_t index) {
  return detail::Row(TableManager::itemFunctionTable(), tbl::cItemFunctionTable_Key(index));
}

// Takes the id from the function row of the drawn item; 0 stands for no hero when that row is
// missing.
int64_t HeroOf(int64_t orgIdx) {
  const auto f = FunctionRowOf(orgIdx);
  return f ? f->ITEM_FUNCTION_VALUE_01 : 0;
}

eNetGradeType GradeOf(int64_t index) {
  const auto row = ItemRowOf(index);
  return row ? row->ITEM_GRADE_TYPE : eNetGradeType::NONE;
}

bool HasOwnCutScene(int64_t hero) {
  const auto res = detail::Row(TableManager::characterResourceTable(), tbl::cCharacterResourceTable_Key(hero));
  // The key is trimmed first, so a table cell holding just spaces counts as no cut scene.
  return res && !drawresult::TrimSpace(res->GACHA_MAP_ASSETKEY.view()).empty();
}

// Copies of tile 0 (its template) under its parent up to the array's length.
void FillTiles(std::vector<engine::Ref<UIEntry_GachaItemData>>& tiles) {
  // Can be called repeatedly: filled entries are skipped further down, so the template, Awake and
  // SetWindow all use it. Tile 0 must exist, as it gives the parent, and it is switched off on
  // every call.
  if (tiles.empty() || !tiles[0]) return;
  engine::GameObject* first = tiles[0]->gameObject();
  first->SetActive(false);
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_GachaItemData"));
  // Without the asset the remaining entries stay null, which is why loops over the tiles test each
  // one.
  if (!asset) return;
  for (size_t i = 1; i < tiles.size(); ++i) {
    if (tiles[i]) continue;
    engine::GameObject* copy = engine::GameObject::Instantiate(asset, first->transform()->parent());
    if (!copy) continue;
    copy->SetActive(false);
    copy->transform()->SetLocalRotation(engine::Quaternion::identity());
    copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    tiles[i] = copy->GetComponent<UIEntry_GachaItemData>();
  }
}

}  // namespace

// ---- A tile.

engine::GameObject* UIEntry_GachaItemData::Body() const {
  // Finds the body by position, so it has to stay the tile's first child in the template.
  engine::Transform* t = transform();
  return t && t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

void UIEntry_GachaItemData::ActiveItem(bool active) { gameObject()->SetActive(active); }

// Turns a prepared tile into its form for the final grid: visible, with the gauge and without a
// name.
void UIEntry_GachaItemData::ShowResultItemData() {
  gameObject()->SetActive(true);
  if (_pieceGauge) _pieceGauge->gameObject()->SetActive(true);
  if (_itemName) _itemName->SetText("");
}

// Takes the result, whether this is the final display, and whether to show it as an item rather
// than a hero; missing arguments keep their defaults. The icon loads through a callback, and the
// rest of the tile is filled in when it arrives.
void UIEntry_GachaItemData::Setup(const engine::AnyArgs& args_) {
  RecruitItemInfo result;
  bool isFinal = false, itemForm = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(result);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(isFinal);
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(itemForm);
  const auto function = FunctionRowOf(result.orgIdx);
  // Hidden until the new icon is there, so a reused tile does not show its former content
  // meanwhile.
  ui::Show(Body(), false);
  if (_pieceGauge) _pieceGauge->gameObject()->SetActive(false);
  if (_newMark) _newMark->gameObject()->SetActive(false);
  if (_iconEfc) _iconEfc->gameObject()->SetActive(false);
  engine::Ref<UIEntry_GachaItemData> self(this);
  if (itemForm) {
    if (_imgCharGrade) _imgCharGrade->SetEnabled(false);
    // The item form uses the icon of idx, the item actually received, while the hero form below
    // starts from orgIdx, the item as drawn.
    UIManagerSprites::LoadItemIcon(result.idx, [self, result, isFinal](engine::Sprite* sprite) {
      if (!self) return;
      ui::Show(self->Body(), true);
      self->ItemSetup(sprite, result, drawresult::kGaugeMax);
      const auto item = ItemRowOf(result.idx);
      if (self->_itemName) self->_itemName->SetText(item ? Localized(item->ITEM_NAME_STRKEY.view()) : std::string());
      if (!isFinal) {
        // In the item form no card is revealed, so the tile itself asks the window for the confirm
        // button.
        if (self->_window) self->_window->ActiveConfirmBtn(true, false);
      } else {
        self->ShowResultItemData();
      }
    });
    return;
  }
  if (_imgCharGrade) {
    _imgCharGrade->SetEnabled(true);
    engine::Ref<engine::Image> grade = _imgCharGrade;
    UIManagerSprites::LoadItemGradeBG(function ? function->ITEM_INDEX : result.orgIdx, [grade](engine::Sprite* s) {
      if (grade) grade->SetSprite(s);
    });
  }
  UIManagerSprites::LoadPCFaceIcon(function ? function->ITEM_FUNCTION_VALUE_01 : 0,
                                   [self, result, isFinal](engine::Sprite* sprite) {
                                     if (!self) return;
                                     if (self->_getCharCnt) self->_getCharCnt->SetText("");
                                     if (self->_itemName) self->_itemName->SetText("");
                                     ui::Show(self->Body(), true);
                                     self->ItemSetup(sprite, result, drawresult::kGaugeMax);
                                     // Outside the final display the tile is only prepared and
                                     // goes dark again while the card reveals the hero. ShowFinal
                                     // later brings it back through ShowResultItemData.
                                     if (isFinal)
                                       self->ShowResultItemData();
                                     else
                                       self->gameObject()->SetActive(false);
                                   });
}

// The held count and the gauge follow idx, while the effect colour follows the grade of orgIdx.
// Without a window there are no overlap counts and the held number is shown as it is.
void UIEntry_GachaItemData::ItemSetup(engine::Sprite* sprite, const RecruitItemInfo& result, int64_t gaugeMax) {
  DataManager* dm = DataManager::inst();
  const int64_t held = dm ? dm->inventoryData().GetNonInvenItemCnt(result.idx) : 0;
  if (_iconEfc) _iconEfc->gameObject()->SetActive(true);
  int64_t shown = held;
  if (_window) shown = drawresult::ShownCount(held, result.count, result.idx, _window->OverlapItemDic());
  if (engine::ParticleSystem* fx = _iconEfc.Get()) {
    if (const auto color = drawresult::EffectColor(GradeOf(result.orgIdx)))
      fx->SetStartColor(*color);
    else
      fx->gameObject()->SetActive(false);
  }
  if (_charIcon) _charIcon->SetSprite(sprite);
  if (_newMark) _newMark->SetEnabled(held < 1);
  // The template sets the slider's maximum to 1, so it takes a fraction: 30 of 120 gives 0.25. The
  // test keeps a maximum of 0 from dividing by zero.
  if (_pieceGauge && gaugeMax != 0)
    _pieceGauge->SetValue(static_cast<float>(static_cast<double>(shown) / static_cast<double>(gaugeMax)));
  if (_gaugeTxt) _gaugeTxt->SetText(std::to_string(shown) + "/" + std::to_string(gaugeMax));
  if (_getCharCnt) _getCharCnt->SetText(std::to_string(result.count));
}

// ---- The reveal card.

void UIEntry_RewardChar::Setup(const engine::AnyArgs& args_) {
  RecruitItemInfo result;
  std::function<void()> action;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(result);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(action);
  const auto item = ItemRowOf(result.orgIdx);
  const int64_t hero = HeroOf(result.orgIdx);
  engine::Ref<UIEntry_RewardChar> self(this);
  const auto res = detail::Row(TableManager::characterResourceTable(), tbl::cCharacterResourceTable_Key(hero));
  const auto asset = res ? detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(res->IMAGE_ASSETKEY.str()))
                         : nullptr;
  // The card is usually still off at this point, because RewardAnimPlay activates it from this
  // very load's callback. The load therefore runs on _loader, which the template sets to the
  // result area.
  Arvelin::UIEntry* loader = gameObject()->activeInHierarchy() || !_loader ? this : _loader.Get();
  loader->StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(
      asset ? asset->ASSET_NAME.str() : std::string(), [self, action](engine::Sprite* sprite) {
        if (!self) return;
        if (self->_illust) self->_illust->SetSprite(sprite);
        // Called after the picture is in place, so the animation it starts does not open on an old
        // or empty one.
        if (action) action();
      }));
  const eNetGradeType grade = item ? item->ITEM_GRADE_TYPE : eNetGradeType::NONE;
  const std::string name = item ? Localized(item->ITEM_NAME_STRKEY.view()) : std::string();
  const auto basic = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(hero));
  const std::string job = basic ? EnumText(basic->JOB_TYPE) : std::string();
  // The texts wait for the job icon and change together with it. They are captured by value
  // because this method has returned by the time the callback may run.
  UIManagerSprites::LoadJobIcon(hero, false, [self, grade, name, job](engine::Sprite* sprite) {
    if (!self) return;
    if (self->_rewardCharName) self->_rewardCharName->SetText(name);
    if (self->_rewardCharJob) self->_rewardCharJob->SetText(Localized("JOB_NAME_" + job));
    if (self->_rewardCharGrade) {
      self->_rewardCharGrade->SetText(Localized("ITEM_GRADE_" + EnumText(grade)));
      self->_rewardCharGrade->SetColor(drawresult::FindGradeColor(grade));
    }
    if (self->_rewardCharJobIcon) self->_rewardCharJobIcon->SetSprite(sprite);
  });
}

// Reaches its targets through the hierarchy: the image on the first child, then the parents of the
// picture and of the job text. Moving these parts in the template changes what gets hidden.
void UIEntry_RewardChar::Hide() {
  engine::Transform* t = transform();
  if (t->childCount() > 0)
    if (auto* image = t->GetChild(0)->GetComponent<engine::Image>()) image->SetEnabled(false);
  if (_illust && _illust->transform()->parent()) _illust->transform()->parent()->gameObject()->SetActive(false);
  if (_rewardCharJob && _rewardCharJob->transform()->parent())
    _rewardCharJob->transform()->parent()->gameObject()->SetActive(false);
  Arvelin::UIEntry::Hide();
}

// ---- The result area.

void UIEntry_GachaReward::Awake() {
  Arvelin::UIEntry::Awake();
  if (!_rewardAnim) _rewardAnim = GetComponent<engine::Animation>();
  SetupBG();
  FillTiles(_recruitCharItemArr);
  // Passes on a window that was set before Awake ran, now that the tiles exist.
  SetWindow(_window);
}

// The tiles are filled first so that new copies receive the window too; a tile without it can
// neither read the overlap counts nor ask for the confirm button.
void UIEntry_GachaReward::SetWindow(IGachaCutSceneWindow* window) {
  FillTiles(_recruitCharItemArr);
  _window = window;
  for (const auto& tile : _recruitCharItemArr)
    if (tile) tile->_window = window;
}

void UIEntry_GachaReward::SetupBG() {
  if (_pieceBG) _pieceBG->gameObject()->SetActive(false);
  if (_resultBG) _resultBG->SetEnabled(false);
}

void UIEntry_GachaReward::Show() {
  Arvelin::UIEntry::Show();
  _result = false;
}

void UIEntry_GachaReward::Hide() {
  for (const auto& tile : _recruitCharItemArr)
    if (tile) tile->gameObject()->SetActive(false);
  // Destroys the model, unlike HideRewardChar, which only switches it off. The reference is
  // cleared at once so that nothing here touches the destroyed object.
  if (CharacterPawn* model = _rewardChar.Get()) {
    engine::Object::Destroy(model->gameObject());
    _rewardChar = nullptr;
  }
  if (_rewardCharInfo) _rewardCharInfo->Hide();
  Arvelin::UIEntry::Hide();
}

// Four arguments with a list of results start the batch: list, start, count, anchor. Five or more
// describe one step: result, final flag, number, piece flag, anchor. Other shapes do nothing
// beyond passing the window to the tiles.
void UIEntry_GachaReward::Setup(const engine::AnyArgs& args_) {
  if (!args_) return;
  SetWindow(_window);
  std::vector<RecruitItemInfo> results;
  if (args_->size() == 4 && (*args_)[0].TryGet(results)) {
    int32_t start = 0, count = 0;
    engine::Ref<engine::Transform> anchor;
    (*args_)[1].TryGet(start);
    (*args_)[2].TryGet(count);
    (*args_)[3].TryGet(anchor);
    StartRoutine(ShowAllRoutine(std::move(results), start, count, anchor));
    return;
  }
  if (args_->size() < 5) return;
  // Stays empty when the first argument is no result. The final step does not need one, while the
  // reveal and the tile below do.
  std::optional<RecruitItemInfo> result;
  RecruitItemInfo one;
  if ((*args_)[0].TryGet(one)) result = one;
  bool isFinal = false, piece = false;
  int32_t n = 0;
  engine::Ref<engine::Transform> anchor;
  (*args_)[1].TryGet(isFinal);
  (*args_)[2].TryGet(n);
  (*args_)[3].TryGet(piece);
  (*args_)[4].TryGet(anchor);
  _result = isFinal;
  // The number is read in two ways: here it is how many tiles to show, further down it is the
  // index of one tile.
  if (isFinal) {
    ShowFinal(n);
    return;
  }
  // A piece gets the piece background and no reveal; the same flag makes its tile use the item
  // form.
  if (piece) {
    if (_pieceBG) _pieceBG->gameObject()->SetActive(true);
  } else if (result) {
    StartRoutine(RevealRoutine(*result, anchor));
  }
  if (n >= 0 && static_cast<size_t>(n) < _recruitCharItemArr.size() && _recruitCharItemArr[n] && result) {
    _recruitCharItemArr[n]->gameObject()->SetActive(true);
    _recruitCharItemArr[n]->Setup(engine::AnyList{engine::Any(*result), engine::Any(false), engine::Any(piece)});
  }
}

// Shows the first n tiles, stopping at the end of the array. The earlier single steps have already
// filled them, so they are only switched on.
void UIEntry_GachaReward::ShowFinal(int32_t n) {
  for (int32_t i = 0; i < n && static_cast<size_t>(i) < _recruitCharItemArr.size(); ++i)
    if (_recruitCharItemArr[i]) _recruitCharItemArr[i]->ShowResultItemData();
  if (_resultBG) _resultBG->SetEnabled(true);
  if (_rewardCharInfo) _rewardCharInfo->gameObject()->SetActive(false);
  if (_window) _window->ActiveConfirmBtn(true, true);
}

void UIEntry_GachaReward::RewardAnimPlay() {
  // The card is activated before its animation plays. The clip's event then leads to
  // OnShowRewardChar.
  if (_rewardCharInfo) _rewardCharInfo->gameObject()->SetActive(true);
  if (_rewardAnim) _rewardAnim->Play(_animClipName);
}

void UIEntry_GachaReward::OnAnimationEvent(std::string_view functionName) {
  // The name has to match the event that RegisterTemplates puts into the clip; other events are
  // ignored.
  if (functionName == "OnShowRewardChar") OnShowRewardChar();
}

void UIEntry_GachaReward::OnShowRewardChar() {
  const auto tier = detail::Row(TableManager::characterLevelTable(),
                                tbl::cCharacterLevelTable_Key(_curRewardCharIdx, eNetCharTierType::NOVICE));
  CharacterPawn* model = _rewardChar.Get();
  // The model appears only if it has finished loading and the hero has a matching level row. The
  // confirm button below does not depend on either, so a reveal without a model can still be
  // closed.
  if (model && tier && static_cast<int>(tier->TIER_TYPE) <= 4) {
    model->gameObject()->SetActive(true);
    model->InitModel();
  }
  if (_window) _window->ActiveConfirmBtn(true, _result);
}

void UIEntry_GachaReward::HideRewardChar(bool skipAll) {
  if (_rewardCharInfo) _rewardCharInfo->gameObject()->SetActive(false);
  // This flag is what ShowAllRoutine polls to move on to the next result.
  _btnIsClickClose = true;
  if (CharacterPawn* model = _rewardChar.Get()) model->gameObject()->SetActive(false);
  _curRewardCharIdx = 0;
  if (skipAll && _window) _window->ActiveGachaCutSceneBG(true);
}

// The parameters are taken by value because the coroutine outlives the call that started it. After
// each wait self is tested again, as the object may have been destroyed in the meantime.
engine::Routine UIEntry_GachaReward::RevealRoutine(RecruitItemInfo result, engine::Ref<engine::Transform> anchor) {
  engine::Ref<UIEntry_GachaReward> self(this);
  _curRewardCharIdx = HeroOf(result.orgIdx);
  const auto basic =
      detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(_curRewardCharIdx));
  const auto costume =
      basic ? detail::Row(TableManager::costumeBasicTable(), tbl::cCostumeBasicTable_Key(basic->CLO_COSTUME_INDEX))
            : nullptr;
  const auto mesh = costume ? detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(costume->MESH_ASSETKEY_01.str()))
                            : nullptr;
  const auto rootCostume =
      basic ? TableManager::Character::GetRootCharacterCostumeTable(basic->CLO_COSTUME_INDEX) : nullptr;
  // Relies on the order of the grade values: only those above RARE qualify, and the hero's
  // resource row must also name a map.
  const bool ownCutScene =
      static_cast<int>(GradeOf(result.orgIdx)) > static_cast<int>(eNetGradeType::RARE) && HasOwnCutScene(_curRewardCharIdx);
  if (ownCutScene && _window) {
    _window->ShowCharCutScene(result.orgIdx);
    const float until = engine::Time::time() + drawresult::kWaitTimeoutSeconds;
    const engine::WaitUntil waited{[self, until] {
      // Ends when the scene is over, when the object or its window is gone, or at the timeout, so
      // a scene that never reports its end cannot block the results.
      return !self || !self->_window || !self->_window->IsPlayCharCutScene() || engine::Time::time() >= until;
    }};
    co_await waited;
    if (!self) co_return;
  }
  // Must be the name of the clip added in RegisterTemplates, since RewardAnimPlay plays by this
  // name.
  _animClipName = "RewardChar";
  if (_rewardCharInfo) {
    std::function<void()> play = [self] {
      if (self) self->RewardAnimPlay();
    };
    _rewardCharInfo->Setup(engine::AnyList{engine::Any(result), engine::Any(play)});
  }
  // The cut scene showed the hero; otherwise its model stands on the anchor.
  if (ownCutScene) co_return;
  if (!mesh || !rootCostume) {
    MyDebug::LogError("UIEntry_GachaReward : no model records for hero " + std::to_string(_curRewardCharIdx));
    co_return;
  }
  engine::Ref<CharacterPawn> made;
  // Capturing made by reference works because it lives in the coroutine's frame, which stays alive
  // while this call is awaited.
  co_await AssetManager::CreateBaseCharacterPawnAsync<PlayerPawn>(
      eCommonBaseAssetType::PC, rootCostume->PAWN_NAME_01.str(), [&made](PlayerPawn* p) { made = p; }, anchor.Get(),
      false, true);
  if (!self || !made) co_return;
  made->SetLOD(
      mesh->ASSET_NAME.str(),
      [self](CharacterPawn* pawn) {
        if (!self || !pawn) return;
        // The model is stored switched off; OnShowRewardChar turns it on at the animation's event.
        // Resetting its local transform places it exactly on its parent.
        self->_rewardChar = pawn;
        pawn->gameObject()->SetActive(false);
        engine::Transform* t = pawn->transform();
        Arvelin::Extensions::ResetLocalTM(t);
      },
      0, true);
}

// Runs the reveals one after another, then fills the whole grid. HasCharItem is true from the
// start until the grid is done.
engine::Routine UIEntry_GachaReward::ShowAllRoutine(std::vector<RecruitItemInfo> results, int32_t start, int32_t count,
                                                    engine::Ref<engine::Transform> anchor) {
  engine::Ref<UIEntry_GachaReward> self(this);
  if (_window) _window->HasCharItem(true);
  _animClipName = "RewardChar";
  // Bounded by the list itself, so a count that is too large cannot read past its end.
  const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(results.size()));
  for (int32_t i = std::max(start, 0); i < n; ++i) {
    const auto row = ItemRowOf(results[i].orgIdx);
    // Only completed heroes above RARE get a reveal; the other results appear just in the grid at
    // the end.
    if (!row || row->ITEM_TYPE_02 != eNetItemSubType::CHAR_COMPLETION ||
        static_cast<int>(row->ITEM_GRADE_TYPE) <= static_cast<int>(eNetGradeType::RARE))
      continue;
    co_await RevealRoutine(results[i], anchor);
    if (!self) co_return;
    // Set again because HideRewardChar may have put it to 0 while the reveal was still running.
    _curRewardCharIdx = HeroOf(results[i].orgIdx);
    // The player closes the reveal, or the window's count-down does; if
    // neither does, the rest still shows.
    const float limit =
        static_cast<float>(std::max(_window ? _window->TimerSec() : 0, 0)) + drawresult::kWaitTimeoutSeconds;
    // Time is counted in wait steps, not read from the clock. If the player closed the reveal
    // while RevealRoutine was still running, the flag is already set and the loop ends at once.
    for (float waited = 0.0f; !self->_btnIsClickClose && waited < limit; waited += drawresult::kWaitStepSeconds) {
      co_await engine::WaitForSeconds{drawresult::kWaitStepSeconds};
      if (!self) co_return;
    }
    // Cleared so that closing this reveal does not also skip the next one.
    _btnIsClickClose = false;
  }
  // Starts at 0 and not at start, so the grid also holds the results before the first reveal.
  for (int32_t i = 0; i < n && static_cast<size_t>(i) < _recruitCharItemArr.size(); ++i) {
    UIEntry_GachaItemData* tile = _recruitCharItemArr[i].Get();
    if (!tile) continue;
    tile->gameObject()->SetActive(true);
    tile->Setup(engine::AnyList{engine::Any(results[i]), engine::Any(true), engine::Any(false)});
    tile->ShowResultItemData();
  }
  _result = true;
  if (_resultBG) _resultBG->SetEnabled(true);
  if (_window) {
    _window->ActiveConfirmBtn(true, true);
    _window->HasCharItem(false);
  }
}

// ---- The list.

void UIEntry_GachaItemDataInfoList::Show() {
  Arvelin::UIEntry::Show();
  ui::Show(_popupObj.Get(), true);
}

void UIEntry_GachaItemDataInfoList::Hide() {
  for (const auto& tile : _recruitCharArr)
    if (tile) tile->gameObject()->SetActive(false);
  ui::Show(_popupObj.Get(), false);
  Arvelin::UIEntry::Hide();
}

// Two arguments, a list and a count, fill all tiles in their final form. Three or more carry a
// result, a show-all flag and a number, which is a tile count with the flag and a tile index
// without it. The tiles here always use the item form.
void UIEntry_GachaItemDataInfoList::Setup(const engine::AnyArgs& args_) {
  if (!args_) return;
  std::vector<RecruitItemInfo> results;
  if (args_->size() == 2 && (*args_)[0].TryGet(results)) {
    int32_t count = 0;
    (*args_)[1].TryGet(count);
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < std::min(results.size(), _recruitCharArr.size()); ++i)
      if (_recruitCharArr[i])
        _recruitCharArr[i]->Setup(engine::AnyList{engine::Any(results[i]), engine::Any(true), engine::Any(true)});
    if (_window) _window->ActiveConfirmBtn(true, true);
    return;
  }
  if (args_->size() < 3) return;
  RecruitItemInfo result;
  bool showAll = false;
  int32_t index = 0;
  (*args_)[0].TryGet(result);
  (*args_)[1].TryGet(showAll);
  (*args_)[2].TryGet(index);
  if (showAll) {
    for (int32_t i = 0; i < index && static_cast<size_t>(i) < _recruitCharArr.size(); ++i)
      if (_recruitCharArr[i]) _recruitCharArr[i]->ShowResultItemData();
    if (_window) _window->ActiveConfirmBtn(true, true);
  } else if (index >= 0 && static_cast<size_t>(index) < _recruitCharArr.size() && _recruitCharArr[index]) {
    // No confirm call is needed in this branch: a tile set up as not final asks its window for the
    // button once its icon has loaded.
    _recruitCharArr[index]->Setup(engine::AnyList{engine::Any(result), engine::Any(false), engine::Any(true)});
  }
}

// ---- The developer panel.

void UIPanel_Test_SummonFx::OnClickClose() {
  if (itemIdxs.empty()) return;
  if (closeFunc) closeFunc();
  gameObject()->SetActive(false);
}

void UIPanel_Test_SummonFx::OnDestroy() {
  // Drops the callback and whatever it captured before the base class tears the panel down.
  closeFunc = nullptr;
  Arvelin::UIPanel::OnDestroy();
}

// ---- Templates.

namespace {

// The results over the screen: the reveal card in its middle, the result
// tiles in rows of five across it, the backgrounds behind. They only show: a
// tap anywhere on them reaches the draw window's screen button beneath.
void LayOutResults(engine::TemplateContext& t, UIEntry_GachaReward& r) {
  constexpr int kColumns = 5;
  constexpr engine::Vector2 kTile{140.0f, 160.0f}, kStep{150.0f, 170.0f};
  for (engine::Image* background : {r._resultBG.Get(), r._pieceBG.Get()})
    if (background) background->rectTransform()->StretchToParent();
  if (UIEntry_RewardChar* card = r._rewardCharInfo.Get()) {
    PlaceInParent(card->transform(), {0.0f, 10.0f}, {360.0f, 460.0f});
    LayOutPartsInCell(card->transform());
  }
  const int count = static_cast<int>(r._recruitCharItemArr.size());
  // Rounds up: 10 tiles give 14 / 5 = 2 rows, 11 give 3.
  const int rows = (count + kColumns - 1) / kColumns;
  PlaceInParent(t.Child("_grid")->transform(), {0.0f, 10.0f},
                {kStep.x * static_cast<float>(kColumns), kStep.y * static_cast<float>(rows)});
  for (int i = 0; i < count; ++i) {
    UIEntry_GachaItemData* tile = r._recruitCharItemArr[static_cast<size_t>(i)].Get();
    if (!tile) continue;
    // Offsets are counted from the grid's centre. With five columns they run from -2 to 2, so x
    // goes from -300 to 300. With two rows the first is at 0.5 and the second at -0.5, which puts
    // them at y 85 and -85.
    const float column = static_cast<float>(i % kColumns) - 0.5f * static_cast<float>(kColumns - 1);
    const float row = 0.5f * static_cast<float>(rows - 1) - static_cast<float>(i / kColumns);
    PlaceInParent(tile->transform(), {column * kStep.x, row * kStep.y}, kTile);
    LayOutPartsInCell(tile->transform());
  }
  LetTapsThroughMarks(r.transform());
}

void BuildTile(engine::TemplateContext& t, UIEntry_GachaItemData& d) {
  engine::GameObject* body = t.Child("_body");
  (void)body;
  d._charIcon = t.Widget<engine::Image>("_body/_charIcon");
  d._imgCharGrade = t.Widget<engine::Image>("_body/_imgCharGrade");
  d._iconEfc = t.Child("_body/_iconEfc")->AddComponent<engine::ParticleSystem>();
  d._newMark = t.Widget<engine::Image>("_body/_newMark");
  d._getCharCnt = t.Widget<engine::Text>("_body/_getCharCnt");
  d._pieceGauge = t.Widget<engine::Slider>("_body/_pieceGauge");
  // ItemSetup passes a fraction of the gauge, not a count.
  d._pieceGauge->SetMaxValue(1.0f);
  d._gaugeTxt = t.Widget<engine::Text>("_body/_pieceGauge/_gaugeTxt");
  d._itemName = t.Widget<engine::Text>("_body/_itemName");
}

}  // namespace

void UIEntry_GachaReward::RegisterTemplates() {
  engine::Templates::RegisterDefault<UIEntry_GachaItemData>({}, BuildTile);
  engine::Templates::RegisterDefault<UIEntry_GachaReward>({}, [](engine::TemplateContext& t, UIEntry_GachaReward& r) {
    r._resultBG = t.Widget<engine::Image>("_resultBG");
    r._pieceBG = t.Widget<engine::Image>("_pieceBG");
    r._rewardAnim = t.root().AddComponent<engine::Animation>();
    const float clip = t.Value("rewardClipLength", 1.0f);
    // The clip's name and its event's name are both matched as text, by _animClipName and
    // OnAnimationEvent. By default the event comes half a second into a clip of one second.
    r._rewardAnim->AddClip(engine::AnimationClip{
        "RewardChar", clip, {engine::AnimationEvent{t.Value("showCharAt", 0.5f), "OnShowRewardChar"}}});
    {
      engine::GameObject* card = t.Child("_rewardCharInfo");
      auto* c = card->AddComponent<UIEntry_RewardChar>();
      t.Widget<engine::Image>("_rewardCharInfo/_frame");
      c->_illust = t.Widget<engine::Image>("_rewardCharInfo/_illustRoot/_illust");
      c->_rewardCharGrade = t.Widget<engine::Text>("_rewardCharInfo/_rewardCharGrade");
      c->_rewardCharName = t.Widget<engine::Text>("_rewardCharInfo/_rewardCharName");
      c->_rewardCharJob = t.Widget<engine::Text>("_rewardCharInfo/_jobRoot/_rewardCharJob");
      c->_rewardCharJobIcon = t.Widget<engine::Image>("_rewardCharInfo/_jobRoot/_rewardCharJobIcon");
      card->SetActive(false);
      // Gives the card something to load its picture on while it is switched off itself.
      c->_loader = engine::Ref<Arvelin::UIEntry>(&r);
      r._rewardCharInfo = c;
    }
    const int tiles = t.Value("tiles", 10);
    const auto* asset =
        dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_GachaItemData"));
    engine::GameObject* first = asset ? engine::GameObject::Instantiate(asset, t.Child("_grid")->transform()) : nullptr;
    if (first) r._recruitCharItemArr.emplace_back(first->GetComponent<UIEntry_GachaItemData>());
    // Only tile 0 exists so far; the resize adds empty entries for FillTiles to fill. A template
    // value of 0 or less still gives one tile.
    r._recruitCharItemArr.resize(static_cast<size_t>(tiles > 0 ? tiles : 1));
    FillTiles(r._recruitCharItemArr);
    // Comes after the filling because it places each existing tile and skips the empty entries.
    LayOutResults(t, r);
  });
  engine::Templates::RegisterDefault<UIEntry_GachaItemDataInfoList>(
      {}, [](engine::TemplateContext& t, UIEntry_GachaItemDataInfoList& l) {
        l._popupObj = t.Child("_popup");
        const auto* asset =
            dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_GachaItemData"));
        engine::GameObject* first =
            asset ? engine::GameObject::Instantiate(asset, t.Child("_grid")->transform()) : nullptr;
        if (first) l._recruitCharArr.emplace_back(first->GetComponent<UIEntry_GachaItemData>());
        l._recruitCharArr.resize(static_cast<size_t>(std::max(t.Value("tiles", 10), 1)));
        // Stays off until Show switches it on.
        l._popupObj->SetActive(false);
        FillTiles(l._recruitCharArr);
      });
}

}  // namespace VORN
